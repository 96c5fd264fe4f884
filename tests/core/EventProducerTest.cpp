/*
 * Checks EventProducer with listeners registered by pointer: SendEvent calls each listener in the
 * order they were added and reports whether any ProcessEvent returned true, while PostEvent queues
 * events for ProcessQueuedEvents. Listener logs its tag and the value, runs an optional action
 * that can change the producer during delivery, and returns what handles says, false by default.
 * The tests cover adding, removing and sending again from inside a delivery.
 */
#include "core/EventProducer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Ev {
    int value = 0;
};

class Listener : public NRV::EventListener<Ev> {
public:
    Listener(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
    bool ProcessEvent(const Ev& e) override {
        log_.push_back(tag_ + std::to_string(e.value));
        if (action) {
            action(e);
        }
        return handles(e);
    }
    std::function<void(const Ev&)> action;
    std::function<bool(const Ev&)> handles = [](const Ev&) { return false; };

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

class EventProducerTest : public ::testing::Test {
protected:
    NRV::EventProducer<Ev> producer;
    std::vector<std::string> log;
    Listener a{"A", log}, b{"B", log}, c{"C", log};
};

TEST_F(EventProducerTest, SendWithoutListenersIsUnhandled) {
    EXPECT_FALSE(producer.SendEvent({1}));
}

TEST_F(EventProducerTest, SendReportsWhetherAnyListenerHandled) {
    producer.AddListener(&a);
    producer.AddListener(&b);
    // A listener added twice is still called once per event.
    producer.AddListener(&a);
    EXPECT_FALSE(producer.SendEvent({1}));
    b.handles = [](const Ev&) { return true; };
    EXPECT_TRUE(producer.SendEvent({2}));
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "A2", "B2"}));
}

TEST_F(EventProducerTest, RemoveAllDuringDeliveryStopsAfterCurrentListener) {
    producer.AddListener(&a);
    producer.AddListener(&b);
    producer.AddListener(&c);
    b.action = [&](const Ev&) { producer.RemoveAllListeners(); };
    producer.SendEvent({1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(producer.ListenerCount(), 0u);
}

TEST_F(EventProducerTest, ListenerRemovingItselfEndsTheDelivery) {
    producer.AddListener(&a);
    producer.AddListener(&b);
    // A removes itself during event 1, which ends that delivery before B; B still receives event
    // 2.
    a.action = [&](const Ev&) { producer.RemoveListener(&a); };
    producer.SendEvent({1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));
    producer.SendEvent({2});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2"}));
}

TEST_F(EventProducerTest, ListenerAddedDuringDeliveryJoinsAfterwards) {
    producer.AddListener(&a);
    // B, added during event 1, does not receive it and joins for event 2, after A.
    a.action = [&](const Ev&) { producer.AddListener(&b); };
    producer.SendEvent({1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));
    a.action = nullptr;
    producer.SendEvent({2});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2", "B2"}));
}

TEST_F(EventProducerTest, NestedSendKeepsOuterDeliveryIntact) {
    producer.AddListener(&a);
    producer.AddListener(&b);
    // C is added and event 2 sent while A handles event 1. C receives neither event: the inner
    // delivery reaches A and B, the outer one then goes on with B, and C is counted only
    // afterwards.
    a.action = [&](const Ev& e) {
        if (e.value == 1) {
            producer.AddListener(&c);
            producer.SendEvent({2});
        }
    };
    producer.SendEvent({1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2", "B2", "B1"}));
    EXPECT_EQ(producer.ListenerCount(), 3u);
}

TEST_F(EventProducerTest, QueuedEventsWaitUntilOneIsHandled) {
    producer.AddListener(&a);
    // Only event 1 is handled, so the first ProcessQueuedEvents stops after it, leaving events 2
    // and 3 queued; the second call delivers both, since neither is handled.
    a.handles = [](const Ev& e) { return e.value == 1; };
    producer.PostEvent({1});
    producer.PostEvent({2});
    producer.PostEvent({3});
    EXPECT_TRUE(log.empty());
    producer.ProcessQueuedEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));
    EXPECT_EQ(a.QueuedEventCount(), 2u);
    producer.ProcessQueuedEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2", "A3"}));
}

} // namespace
