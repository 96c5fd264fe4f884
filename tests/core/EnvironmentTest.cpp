/*
 * Checks the service registry: services are set and removed by name and get OnRegistered and
 * OnUnregistered, the other registered services hear ServiceAdded and ServiceRemoved, and handlers
 * added with AddHandler get a change code, a name and a message. Probe writes each callback into
 * one log shared by all probes, so a test can check the order across services. HandlerLog records
 * each handler call as "kind:name:message", and the fixture's DebugCapture collects the warnings
 * the registry prints. Most tests clear the log after setting up, so only the step under test
 * remains in it.
 */
#include "core/Environment.h"

#include "core/Service.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NRV::IService;
using NRV::Service::Environment;

// Records everything the registry tells it, into a log shared by all.
class Probe : public NRV::Service::Service {
public:
    // log_ is a reference, so the vector must outlive the probe; the fixture's log does, since the
    // probes are locals of the test body.
    Probe(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}

    bool ProcessNotification(const std::string& message, IService*) override {
        log_.push_back(tag_ + " notified " + message);
        // Returning answer lets a test choose what NotifyService reports back.
        return answer;
    }
    void ServiceAdded(const std::string& name, IService*) override {
        log_.push_back(tag_ + " added " + name);
    }
    void ServiceRemoved(const std::string& name, IService*) override {
        log_.push_back(tag_ + " removed " + name);
    }
    void OnRegistered() override {
        // The tests expect no " without environment" suffix, which shows that the environment is
        // already set during OnRegistered and still set during OnUnregistered.
        log_.push_back(tag_ + " registered" + (Environment() ? "" : " without environment"));
    }
    void OnUnregistered() override {
        log_.push_back(tag_ + " unregistered" + (Environment() ? "" : " without environment"));
    }

    bool answer = true;

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

struct HandlerLog {
    std::vector<std::string> entries;
    void OnChange(std::int32_t kind, const std::string& name, const std::string& message,
                  IService*) {
        // In these tests, kind 2 is a removal with an empty message and kind 3 is a notification.
        entries.push_back(std::to_string(kind) + ":" + name + ":" + message);
    }
    // A fresh delegate is made on each call; RemoveHandler with a new one works because delegates
    // bound to the same object and method compare equal.
    NRV::ServiceHandler Handler() { return NRV::ServiceHandler::Bind<&HandlerLog::OnChange>(this); }
};

class EnvironmentTest : public ::testing::Test {
protected:
    Environment env;
    std::vector<std::string> log;
    NRV::DebugCapture capture;
};

// B was set before A, yet A hears of C first, so others are told in name order. The new service
// gets only OnRegistered and is not told of itself.
TEST_F(EnvironmentTest, NewServiceIsRegisteredThenOthersAreToldInNameOrder) {
    Probe b("b", log), a("a", log), c("c", log);
    env.SetService("B", &b);
    env.SetService("A", &a);
    log.clear();
    env.SetService("C", &c);
    EXPECT_EQ(log, (std::vector<std::string>{"c registered", "a added C", "b added C"}));
    EXPECT_EQ(b.Environment(), &env);
}

// The second service gets no callback and no environment; only a warning is printed.
TEST_F(EnvironmentTest, TakenNameKeepsFirstServiceAndIgnoresSecond) {
    Probe first("first", log), second("second", log);
    env.SetService("Input", &first);
    log.clear();
    env.SetService("Input", &second);
    EXPECT_EQ(env.GetService("Input"), &first);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(second.Environment(), nullptr);
    EXPECT_TRUE(capture.Contains("IEnvironment::SetService Service Input already registered!"));
}

TEST_F(EnvironmentTest, NamesAreCaseSensitive) {
    Probe upper("upper", log), lower("lower", log);
    env.SetService("Input", &upper);
    env.SetService("input", &lower);
    EXPECT_EQ(env.GetService("Input"), &upper);
    EXPECT_EQ(env.GetService("input"), &lower);
}

// The handler gets kind 2 with the removed name and an empty message.
TEST_F(EnvironmentTest, RemovalUnregistersBeforeClearingEnvironmentAndTellsOthers) {
    Probe a("a", log), b("b", log);
    HandlerLog handlers;
    env.SetService("A", &a);
    env.SetService("B", &b);
    env.AddHandler(handlers.Handler());
    log.clear();
    env.RemoveService("A");
    EXPECT_EQ(log, (std::vector<std::string>{"a unregistered", "b removed A"}));
    EXPECT_EQ(a.Environment(), nullptr);
    EXPECT_EQ(env.GetService("A"), nullptr);
    EXPECT_EQ(handlers.entries, (std::vector<std::string>{"2:A:"}));
}

// Nothing is printed, not even a warning.
TEST_F(EnvironmentTest, RemovingUnknownNameChangesAndReportsNothing) {
    HandlerLog handlers;
    env.AddHandler(handlers.Handler());
    env.RemoveService("Nobody");
    EXPECT_TRUE(handlers.entries.empty());
    EXPECT_TRUE(capture.Messages().empty());
}

// Zeta was set first, yet ServiceName gives "Alpha", the first name in name order. OnRegistered
// runs a second time, but no ServiceAdded reaches the object itself.
TEST_F(EnvironmentTest, SameObjectUnderTwoNamesIsNamedByFirstNameAndNotToldOfItself) {
    Probe p("p", log);
    env.SetService("Zeta", &p);
    log.clear();
    env.SetService("Alpha", &p);
    EXPECT_EQ(log, (std::vector<std::string>{"p registered"}));
    EXPECT_EQ(env.ServiceName(&p), "Alpha");
    EXPECT_EQ(env.ServiceName(nullptr), "");
}

// The target receives the sender's registered name, a point and the message; the handler gets the
// target's name and the bare message.
TEST_F(EnvironmentTest, NotificationCarriesSenderNameAndRunsHandlersAfterwards) {
    Probe gui("gui", log), loader("loader", log);
    HandlerLog handlers;
    env.SetService("GUI", &gui);
    env.SetService("AssetLoader", &loader);
    env.AddHandler(handlers.Handler());
    env.AddHandler(handlers.Handler()); // a duplicate is called once
    log.clear();
    EXPECT_TRUE(env.NotifyService("GUI", "AssetsLoaded", &loader));
    EXPECT_EQ(log, (std::vector<std::string>{"gui notified AssetLoader.AssetsLoaded"}));
    EXPECT_EQ(handlers.entries, (std::vector<std::string>{"3:GUI:AssetsLoaded"}));
    gui.answer = false;
    // The result is the target's answer from ProcessNotification.
    EXPECT_FALSE(loader.NotifyService("GUI", "Other"));
}

TEST_F(EnvironmentTest, NotificationFromUnregisteredSenderStartsWithPoint) {
    Probe gui("gui", log);
    env.SetService("GUI", &gui);
    log.clear();
    // A null sender has an empty name, which leaves just the point in front of the message.
    env.NotifyService("GUI", "AssetsLoaded", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"gui notified .AssetsLoaded"}));
}

TEST_F(EnvironmentTest, NotificationToUnknownTargetFailsWithoutHandlers) {
    HandlerLog handlers;
    env.AddHandler(handlers.Handler());
    // An unknown target returns false, calls no handler and prints a warning.
    EXPECT_FALSE(env.NotifyService("GUI", "AssetsLoaded", nullptr));
    EXPECT_TRUE(handlers.entries.empty());
    EXPECT_TRUE(capture.Contains("IEnvironment::NotifyService Service GUI unknown!"));
}

TEST_F(EnvironmentTest, OverlongNotificationIsCutNotOverrun) {
    std::string received;
    struct Sink : NRV::Service::Service {
        std::string* out;
        bool ProcessNotification(const std::string& m, IService*) override {
            *out = m;
            return true;
        }
    } sink;
    // out is set before the service is registered, so the first notification has a place to write.
    sink.out = &received;
    env.SetService("Sink", &sink);
    env.NotifyService("Sink", std::string(5000, 'm'), nullptr);
    // 5000 characters are sent and 2047 arrive.
    EXPECT_EQ(received.size(), 2047u);
}

TEST_F(EnvironmentTest, RemovedHandlerIsNoLongerCalled) {
    HandlerLog handlers;
    Probe p("p", log);
    env.AddHandler(handlers.Handler());
    // With the handler removed, the SetService below would otherwise have reported to it.
    env.RemoveHandler(handlers.Handler());
    env.SetService("P", &p);
    EXPECT_TRUE(handlers.entries.empty());
}

} // namespace
