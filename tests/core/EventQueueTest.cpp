/*
 * Checks EventQueue's delivery rules with Recorder listeners that append a tag, Param1 and Text to
 * a shared log, so each test compares one string list with the order it expects. The fixture
 * registers "Test.Event" before each test. Tests that need clean numbering or a destruction report
 * build their own queue. The expectations show four rules: ProcessEvents gives every queued event
 * to one listener before moving to the next; events posted or listeners added during processing
 * wait for the next call; RemoveListener takes effect at once; SendEvent delivers immediately.
 */
#include "core/EventQueue.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using NRV::EventQueue;
using NRV::tGlobalEvent;

// Logs "<tag><Param1>" for every event and runs an optional action.
class Recorder : public NRV::IGlobalEventListener {
public:
    // Keeps a reference to log, not a copy, so the vector must outlive the recorder; each test
    // declares its log before its recorders or uses the fixture's.
    Recorder(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
    void ProcessEvent(tGlobalEvent& event) override {
        // Param1 is written in decimal and Text is appended unchanged, so a posted 2 with no text
        // logs "A2" and a sent 9 with "sent" logs "A9sent".
        log_.push_back(tag_ + std::to_string(event.Param1) + event.Text);
        // The entry is logged before the action runs, so a listener that removes itself still
        // records the event that caused the removal.
        if (action) {
            action(event);
        }
    }
    // Tests set this to post, send, add or remove from inside delivery; setting it back to nullptr
    // makes the recorder a plain logger again.
    std::function<void(tGlobalEvent&)> action;

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

class EventQueueTest : public ::testing::Test {
protected:
    // Runs before every test body, so id holds the number the queue gave "Test.Event", which
    // NamedFormsSetTypeTextAndParameters compares with the delivered Type.
    void SetUp() override { id = queue.RegisterEvent("Test.Event"); }
    EventQueue queue;
    std::int32_t id = 0;
    std::vector<std::string> log;
};

// The queue's own names take ids 1 and 2, and registering a known name returns its id again. Once
// a name is unregistered it resolves to -1, and registering it again gives a + 1 rather than
// reusing a.
TEST_F(EventQueueTest, IdsStartAfterTheQueuesOwnAndAreNeverReused) {
    EventQueue fresh;
    EXPECT_EQ(fresh.EventId("Queue.AddListener"), 1);
    EXPECT_EQ(fresh.EventId("Queue.RemoveListener"), 2);
    std::int32_t a = fresh.RegisterEvent("A");
    EXPECT_EQ(fresh.RegisterEvent("A"), a);
    fresh.UnregisterEvent(a);
    EXPECT_EQ(fresh.EventId("A"), -1);
    EXPECT_EQ(fresh.RegisterEvent("A"), a + 1);
    // Leaves the fresh queue with no registered test names to report when it is destroyed.
    fresh.UnregisterEvent(a + 1);
}

// Both events reach A before either reaches B, giving A1 A2 B1 B2 rather than A1 B1 A2 B2; the
// second call finds nothing queued.
TEST_F(EventQueueTest, DeliveryIsListenerByListener) {
    Recorder a("A", log), b("B", log);
    queue.AddListener(&a);
    queue.AddListener(&b);
    queue.PostEvent("Test.Event", 1, 0, 0, 0);
    queue.PostEvent("Test.Event", 2, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2", "B1", "B2"}));
    log.clear();
    queue.ProcessEvents();
    EXPECT_TRUE(log.empty());
}

// Event 3 is posted from inside the delivery of 1, and the combined log shows it delivered ahead
// of 4, which was posted later.
TEST_F(EventQueueTest, EventPostedDuringProcessingArrivesNextTimeAfterEarlierOnes) {
    Recorder a("A", log);
    a.action = [&](tGlobalEvent& e) {
        if (e.Param1 == 1) {
            queue.PostEvent("Test.Event", 3, 0, 0, 0);
        }
    };
    queue.AddListener(&a);
    queue.PostEvent("Test.Event", 1, 0, 0, 0);
    queue.ProcessEvents();
    queue.PostEvent("Test.Event", 4, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A3", "A4"}));
}

// B joins while A handles event 1 but receives only event 2, in the next ProcessEvents call.
TEST_F(EventQueueTest, ListenerAddedDuringProcessingWaitsForNextCall) {
    Recorder a("A", log), b("B", log);
    a.action = [&](tGlobalEvent&) { queue.AddListener(&b); };
    queue.AddListener(&a);
    queue.PostEvent("Test.Event", 1, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));
    queue.PostEvent("Test.Event", 2, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2", "B2"}));
}

// Removing B inside A's handler keeps from B both the still-queued event 1 and the event sent from
// inside that handler.
TEST_F(EventQueueTest, ListenerRemovedDuringProcessingGetsNothingMore) {
    Recorder a("A", log), b("B", log);
    a.action = [&](tGlobalEvent& e) {
        if (e.Param1 == 1) {
            queue.RemoveListener(&b);
            queue.SendEvent("Test.Event", "sent", 9, 0, 0, 0);
        }
    };
    queue.AddListener(&a);
    queue.AddListener(&b);
    queue.PostEvent("Test.Event", 1, 0, 0, 0);
    queue.ProcessEvents();
    // The sent event reaches A but skips the removed B.
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A9sent"}));
    log.clear();
    // Cleared so that event 2 does not repeat the removal and the send.
    a.action = nullptr;
    queue.PostEvent("Test.Event", 2, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A2"}));
}

// A removes itself on event 1, so event 2, queued in the same call, never reaches it.
TEST_F(EventQueueTest, ListenerRemovingItselfStopsItsOwnDelivery) {
    Recorder a("A", log);
    a.action = [&](tGlobalEvent&) { queue.RemoveListener(&a); };
    queue.AddListener(&a);
    queue.PostEvent("Test.Event", 1, 0, 0, 0);
    queue.PostEvent("Test.Event", 2, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));
}

// B is added twice during one processing call, either directly or through two queued
// Queue.AddListener events carrying its address in Param1. In both cases the later send must log
// B2 only once.
TEST_F(EventQueueTest, ListenerAddedTwiceDuringProcessingIsListedOnce) {
    struct Case {
        const char* name;
        bool throughQueueEvent;
    };
    for (const Case& c : {Case{"direct calls", false}, Case{"Queue.AddListener events", true}}) {
        SCOPED_TRACE(c.name);
        EventQueue fresh;
        std::int32_t testId = fresh.RegisterEvent("Test.Event");
        std::vector<std::string> seen;
        Recorder a("A", seen), b("B", seen);
        a.action = [&](tGlobalEvent&) {
            if (!c.throughQueueEvent) {
                fresh.AddListener(&b);
                fresh.AddListener(&b);
            }
        };
        fresh.AddListener(&a);
        if (c.throughQueueEvent) {
            // The listener pointer travels as an integer in Param1.
            fresh.PostEvent("Queue.AddListener", reinterpret_cast<std::intptr_t>(&b), 0, 0, 0);
            fresh.PostEvent("Queue.AddListener", reinterpret_cast<std::intptr_t>(&b), 0, 0, 0);
        } else {
            fresh.PostEvent("Test.Event", 1, 0, 0, 0);
        }
        fresh.ProcessEvents();
        a.action = nullptr;
        seen.clear();
        fresh.SendEvent("Test.Event", "", 2, 0, 0, 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"A2", "B2"}));
        fresh.UnregisterEvent(testId);
    }
}

// In each case a listener is removed while a send is delivering. That send must still reach all
// three listeners (A1 B1 C1), and the next send must reach only the ones left. In "second removes
// the first", A has already logged 1 when B removes it, so C is not skipped.
TEST_F(EventQueueTest, SendSkipsNoListenerWhenOneIsRemovedDuringIt) {
    struct Case {
        const char* name;
        int remover; // index into the three listeners
        int removed;
        std::vector<std::string> later;
    };
    const Case cases[] = {
        {"first removes itself", 0, 0, {"B2", "C2"}},
        {"second removes itself", 1, 1, {"A2", "C2"}},
        {"second removes the first", 1, 0, {"B2", "C2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Recorder a("A", log), b("B", log), r3("C", log);
        Recorder* listeners[] = {&a, &b, &r3};
        listeners[c.remover]->action = [&](tGlobalEvent&) {
            queue.RemoveListener(listeners[c.removed]);
        };
        for (Recorder* listener : listeners) {
            queue.AddListener(listener);
        }
        queue.SendEvent("Test.Event", "", 1, 0, 0, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "C1"}));
        listeners[c.remover]->action = nullptr;
        log.clear();
        queue.SendEvent("Test.Event", "", 2, 0, 0, 0);
        EXPECT_EQ(log, c.later);
        // Every listener, including the one already removed, is removed again so that the next
        // case starts on the shared queue without them.
        for (Recorder* listener : listeners) {
            queue.RemoveListener(listener);
        }
    }
}

// Removing and re-adding inside the same send leaves A listed once, so each send logs it exactly
// once.
TEST_F(EventQueueTest, ListenerRemovedAndAddedAgainDuringASendStays) {
    Recorder a("A", log);
    a.action = [&](tGlobalEvent&) {
        queue.RemoveListener(&a);
        queue.AddListener(&a);
    };
    queue.AddListener(&a);
    queue.SendEvent("Test.Event", "", 1, 0, 0, 0);
    a.action = nullptr;
    queue.SendEvent("Test.Event", "", 2, 0, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2"}));
}

// The plain PostEvent form drops an unknown name silently, while the form with text reports it;
// neither queues anything. The count 3 is the queue's two names plus "Test.Event".
TEST_F(EventQueueTest, PostingFormsTreatUnknownNamesDifferently) {
    NRV::DebugCapture capture;
    Recorder a("A", log);
    queue.AddListener(&a);
    queue.PostEvent("Nope", 1, 0, 0, 0);
    EXPECT_TRUE(capture.Messages().empty());
    queue.PostEvent("Nope", "text", 1, 0, 0, 0);
    EXPECT_TRUE(capture.Contains("Event Nope not found (3 Events registered)"));
    queue.ProcessEvents();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventQueueTest, NamedFormsSetTypeTextAndParameters) {
    tGlobalEvent seen;
    Recorder a("A", log);
    // Copies the delivered event so its fields can be read after delivery.
    a.action = [&](tGlobalEvent& e) { seen = e; };
    queue.AddListener(&a);
    tGlobalEvent given;
    given.Type = 999;
    given.Params["Game"] = "1";
    queue.PostEvent("Test.Event", given);
    queue.ProcessEvents();
    // The Type set in the given event, 999, is replaced by the id of the named event, while its
    // Params map arrives unchanged.
    EXPECT_EQ(seen.Type, id);
    EXPECT_EQ(seen.Params.at("Game"), "1");
    queue.SendEvent("Test.Event", "GSOptions", 1, 2, 3, 4);
    EXPECT_EQ(seen.Text, "GSOptions");
    EXPECT_EQ(seen.Param4, 4);
}

// A, added by a queue event, does not hear event 1 posted after it in the same call. After a queue
// event removes A, event 3 reaches no one.
TEST_F(EventQueueTest, QueueEventsAddAndRemoveListenersAtEndOfProcessing) {
    Recorder a("A", log);
    queue.PostEvent("Queue.AddListener", reinterpret_cast<std::intptr_t>(&a), 0, 0, 0);
    queue.PostEvent("Test.Event", 1, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_TRUE(log.empty());
    queue.PostEvent("Test.Event", 2, 0, 0, 0);
    queue.PostEvent("Queue.RemoveListener", reinterpret_cast<std::intptr_t>(&a), 0, 0, 0);
    queue.ProcessEvents();
    log.clear();
    queue.PostEvent("Test.Event", 3, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_TRUE(log.empty());
}

// A listener that removed itself during processing gets sends again once it is added back.
TEST_F(EventQueueTest, ReAddedListenerReceivesSentEventsAgain) {
    Recorder a("A", log);
    a.action = [&](tGlobalEvent&) { queue.RemoveListener(&a); };
    queue.AddListener(&a);
    queue.PostEvent("Test.Event", 1, 0, 0, 0);
    queue.ProcessEvents();
    a.action = nullptr;
    queue.AddListener(&a);
    queue.SendEvent("Test.Event", "", 2, 0, 0, 0);
    EXPECT_EQ(log.back(), "A2");
}

// Destroying a queue that still holds a registered name reports the count and each name; the
// queue's own two names are not counted.
TEST_F(EventQueueTest, LeftoverNamesAreReportedAtDestruction) {
    NRV::DebugCapture capture;
    {
        EventQueue fresh;
        fresh.RegisterEvent("Left.Over");
    }
    EXPECT_TRUE(capture.Contains("EventQueue 1 Events not unregistered!"));
    EXPECT_TRUE(capture.Contains("Event Left.Over"));
}

} // namespace
