/*
 * Runs SubclassManager's chain of named message handlers against a recording fixture. CallFirst
 * starts at the most recently added handler; each handler either calls CallNext to hand the
 * message on or returns its own answer, and the last one hands to the default procedure. Every
 * Handler and DefaultProcedure append to one log, so tests compare call order. Removals during a
 * message wait until the outermost chain returns, RunningChains counts chains in progress, and
 * misuse is reported through the DebugCapture.
 */
#include "support/SubclassManager.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using NRV::SubclassManager;
using NRV::WindowMessageHandler;
using Platform::LParam;
using Platform::LResult;
using Platform::WindowHandle;
using Platform::WParam;

// The default procedure answers this plus the message number, so each test can see which message
// reached it.
constexpr LResult DEFAULT_ANSWER = 0xDEF;

// The default procedure is a plain function, so it reaches the fixture's log through this pointer,
// set only between SetUp and TearDown.
std::vector<std::string>* defaultLog = nullptr;

LResult DefaultProcedure(WindowHandle, std::uint32_t message, WParam, LParam) {
    defaultLog->push_back("default");
    return DEFAULT_ANSWER + LResult(message);
}

class SubclassManagerTest : public ::testing::Test {
protected:
    // A handler that records its call, runs an optional action and then
    // either hands the message on or answers it.
    struct Handler {
        Handler(SubclassManagerTest* t, std::string n, bool pass = true, LResult a = 0)
            : test(t), name(std::move(n)), passOn(pass), answer(a) {}

        SubclassManagerTest* test;
        std::string name;
        bool passOn;
        LResult answer;
        // Runs after logging and before passing on, so a test can change the chain while a message
        // is in it.
        std::function<void()> during;

        LResult Handle(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
            test->log.push_back(name);
            if (during) {
                during();
            }
            // CallNext is given no handler, so the chain itself must know which handler comes next
            // for the message in progress.
            return passOn ? test->chain.CallNext(window, message, wParam, lParam) : answer;
        }
        WindowMessageHandler Delegate() {
            return WindowMessageHandler::Bind<&Handler::Handle>(this);
        }
    };

    void SetUp() override { defaultLog = &log; }
    void TearDown() override { defaultLog = nullptr; }

    LResult Send(std::uint32_t message = Platform::WM_USER) {
        return chain.CallFirst(nullptr, message, 0, 0);
    }

    NRV::DebugCapture capture;
    std::vector<std::string> log;
    SubclassManager chain{&DefaultProcedure};
    Handler mainApp{this, "MainApp"};
    Handler input{this, "XInput"};
};

TEST_F(SubclassManagerTest, EmptyChainAnswersWithTheDefaultProcedure) {
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_EQ(Send(5), DEFAULT_ANSWER + 5);
    EXPECT_EQ(log, (std::vector<std::string>{"default"}));
    EXPECT_TRUE(capture.Messages().empty());

    // Without a default procedure an empty chain answers 0.
    SubclassManager withoutDefault(nullptr);
    EXPECT_EQ(withoutDefault.CallFirst(nullptr, 5, 0, 0), 0);
}

TEST_F(SubclassManagerTest, LaterHandlersRunFirstAndHandOnToTheDefault) {
    EXPECT_TRUE(chain.AddHandler("MainApp", mainApp.Delegate()));
    EXPECT_TRUE(chain.AddHandler("XInput", input.Delegate()));
    EXPECT_FALSE(chain.IsEmpty());
    // Names are listed newest first, the order messages travel.
    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"XInput", "MainApp"}));

    EXPECT_EQ(Send(7), DEFAULT_ANSWER + 7);
    EXPECT_EQ(log, (std::vector<std::string>{"XInput", "MainApp", "default"}));
    // RunningChains is back at 0 once Send returns.
    EXPECT_EQ(chain.RunningChains(), 0u);

    // A handler that answers stops the message.
    log.clear();
    mainApp.passOn = false;
    mainApp.answer = 42;
    EXPECT_EQ(Send(), 42);
    EXPECT_EQ(log, (std::vector<std::string>{"XInput", "MainApp"}));
    EXPECT_EQ(chain.RunningChains(), 0u);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(SubclassManagerTest, ReAddingANameReplacesItsDelegateInPlace) {
    Handler replacement{this, "replacement", false, 9};
    chain.AddHandler("MainApp", mainApp.Delegate());
    chain.AddHandler("XInput", input.Delegate());
    // Re-adding MainApp returns true and keeps its place behind XInput, but messages now reach the
    // replacement, which answers 9 without passing on.
    EXPECT_TRUE(chain.AddHandler("MainApp", replacement.Delegate()));
    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"XInput", "MainApp"}));

    EXPECT_EQ(Send(), 9);
    EXPECT_EQ(log, (std::vector<std::string>{"XInput", "replacement"}));
}

TEST_F(SubclassManagerTest, NamesAreCaseSensitive) {
    chain.AddHandler("MainApp", mainApp.Delegate());
    chain.AddHandler("mainapp", input.Delegate());
    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"mainapp", "MainApp"}));
    // Names differ by case, so MAINAPP matches neither entry and both stay.
    chain.RemoveHandler("MAINAPP");
    EXPECT_EQ(chain.HandlerNames().size(), 2u);
}

TEST_F(SubclassManagerTest, RemovingOutsideAMessageErasesAtOnceAndIgnoresUnknownNames) {
    chain.AddHandler("MainApp", mainApp.Delegate());
    chain.AddHandler("XInput", input.Delegate());
    // An unknown name is no error: the call still returns true and nothing changes.
    EXPECT_TRUE(chain.RemoveHandler("Unknown"));
    EXPECT_EQ(chain.HandlerNames().size(), 2u);
    EXPECT_TRUE(chain.RemoveHandler("XInput"));
    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"MainApp"}));
    EXPECT_TRUE(chain.RemoveHandler("MainApp"));
    EXPECT_TRUE(chain.IsEmpty());
}

TEST_F(SubclassManagerTest, RemovalDuringAMessageWaitsUntilTheChainReturns) {
    chain.AddHandler("MainApp", mainApp.Delegate());
    chain.AddHandler("XInput", input.Delegate());
    std::vector<std::string> namesWhileRunning;
    input.during = [&] {
        chain.RemoveHandler("XInput");
        chain.RemoveHandler("MainApp");
        namesWhileRunning = chain.HandlerNames();
    };

    // Both are still there while the message travels, so MainApp still runs.
    EXPECT_EQ(Send(1), DEFAULT_ANSWER + 1);
    EXPECT_EQ(namesWhileRunning, (std::vector<std::string>{"XInput", "MainApp"}));
    EXPECT_EQ(log, (std::vector<std::string>{"XInput", "MainApp", "default"}));
    // Both removals take effect as soon as the outer Send returns.
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_EQ(chain.RunningChains(), 0u);
}

TEST_F(SubclassManagerTest, RemovalInANestedMessageWaitsForTheOutermostChain) {
    chain.AddHandler("MainApp", mainApp.Delegate());
    chain.AddHandler("XInput", input.Delegate());
    Handler late{this, "Late", true};
    bool sentNested = false;
    std::vector<std::string> afterNested;
    // Trace: message 1 reaches XInput then MainApp, which sends message 2; in it XInput removes
    // itself and adds Late, yet message 2 still goes XInput, MainApp, default without Late. Late
    // is listed at once, while XInput stays listed until message 1 has returned.
    mainApp.during = [&] {
        // Only the first visit sends the nested message, so message 2 reaching MainApp does not
        // send another.
        if (sentNested) {
            return;
        }
        sentNested = true;
        // A handler that sends the window a message of its own, during which
        // a handler leaves and another one joins.
        input.during = [&] {
            chain.RemoveHandler("XInput");
            chain.AddHandler("Late", late.Delegate());
        };
        Send(2);
        input.during = nullptr;
        afterNested = chain.HandlerNames();
    };

    Send(1);
    EXPECT_EQ(afterNested, (std::vector<std::string>{"Late", "XInput", "MainApp"}));
    EXPECT_EQ(log, (std::vector<std::string>{"XInput", "MainApp", "XInput", "MainApp", "default",
                                             "default"}));
    EXPECT_EQ(chain.HandlerNames(), (std::vector<std::string>{"Late", "MainApp"}));
    EXPECT_EQ(chain.RunningChains(), 0u);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(SubclassManagerTest, CallNextOutsideAChainIsAnErrorAnswering0) {
    // Outside any message CallNext logs an error and answers 0: one message for an empty chain,
    // another once a handler is registered, and no handler is called.
    EXPECT_EQ(chain.CallNext(nullptr, 1, 0, 0), 0);
    EXPECT_TRUE(capture.Contains("[Error]SubclassManager: Callnext - List is empty! This should "
                                 "never happen!\n"));
    capture.Clear();

    chain.AddHandler("MainApp", mainApp.Delegate());
    EXPECT_EQ(chain.CallNext(nullptr, 1, 0, 0), 0);
    EXPECT_TRUE(capture.Contains(
        "[Error]SubclassManager: Ran out of current handlers! This should never happen!\n"));
    EXPECT_TRUE(log.empty());
}

TEST_F(SubclassManagerTest, EmptyDelegateIsRefused) {
    // A default-constructed delegate is refused, nothing is added and the error names AddHandler.
    EXPECT_FALSE(chain.AddHandler("Nothing", WindowMessageHandler()));
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_TRUE(capture.Contains("SubclassManager::AddHandler"));
}

} // namespace
