/*
 * Checks EventHandler, a list of delegates: SendEvent delivers at once to each delegate in the
 * order they were added, while QueueEvent holds events until ProcessQueuedEvents delivers them in
 * turn. Receiver logs its tag and the value, and can remove itself or every delegate from inside
 * its callback, so the tests can see what a removal during delivery does to the event being
 * delivered.
 */
#include "core/EventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Ev {
    int value = 0;
};

struct Receiver {
    std::string tag;
    std::vector<std::string>* log;
    NRV::EventHandler<Ev>* source = nullptr;
    bool removeSelf = false;
    bool removeAll = false;

    void OnEvent(const Ev& e) {
        log->push_back(tag + std::to_string(e.value));
        if (removeSelf) {
            source->RemoveHandler(Handler());
        }
        if (removeAll) {
            source->RemoveAllHandlers();
        }
    }
    // Each call makes a new delegate; the tests rely on delegates for the same receiver comparing
    // equal.
    NRV::EventHandler<Ev>::Handler Handler() {
        return NRV::EventHandler<Ev>::Handler::Bind<&Receiver::OnEvent>(this);
    }
};

class EventHandlerTest : public ::testing::Test {
protected:
    NRV::EventHandler<Ev> handler;
    std::vector<std::string> log;
    Receiver a{"A", &log, &handler}, b{"B", &log, &handler}, c{"C", &log, &handler};
};

TEST_F(EventHandlerTest, EqualDelegatesAreAddedOnceAndRemovedByValue) {
    handler.AddHandler(a.Handler());
    // The second add is ignored, so A logs event 1 only once.
    handler.AddHandler(a.Handler());
    handler.AddHandler(b.Handler());
    handler.SendEvent({1});
    handler.RemoveHandler(a.Handler());
    handler.SendEvent({2});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "B2"}));
}

TEST_F(EventHandlerTest, QueuedEventsReachEveryDelegateInOrder) {
    handler.AddHandler(a.Handler());
    handler.AddHandler(b.Handler());
    handler.QueueEvent({1});
    handler.QueueEvent({2});
    EXPECT_TRUE(log.empty());
    handler.ProcessQueuedEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "A2", "B2"}));
}

TEST_F(EventHandlerTest, RemovalsDuringDeliveryWaitAndStopIt) {
    handler.AddHandler(a.Handler());
    handler.AddHandler(b.Handler());
    handler.AddHandler(c.Handler());
    // B clears the list while event 1 is being delivered, so C never receives it and no delegate
    // is left afterwards.
    b.removeAll = true;
    handler.SendEvent({1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(handler.HandlerCount(), 0u);
}

TEST_F(EventHandlerTest, DelegateRemovingItselfKeepsOthersForNextEvent) {
    handler.AddHandler(a.Handler());
    handler.AddHandler(b.Handler());
    // A removes itself during event 1, and B misses that event too; B alone receives event 2.
    a.removeSelf = true;
    handler.SendEvent({1});
    handler.SendEvent({2});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2"}));
}

} // namespace
