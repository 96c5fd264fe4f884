/*
 * Checks the stack-based game state manager, which builds states from registered names carried in
 * event text such as "GSOptions( Game=1 )". Probe logs each lifecycle hook as its class name
 * followed by the hook, so the tests can compare the exact order in which states are initialized,
 * exited, covered, uncovered and updated. The tests cover change versus push, parameter parsing,
 * passive states, time for covered states, popping a state by address, warnings for unknown names,
 * exit order on destruction and handler notifications. StateAt(0) is the bottom of the stack, as
 * the update and pop-by-address tests show.
 */
#include "framework/IGameStateManager.h"

#include "platform/DebugOutput.h"
#include "plugins/XRenderer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Manager = NRV::Gamebase::IGameStateManager<Zandrel::XRenderer>;
using State = NRV::Gamebase::IGameState<Zandrel::XRenderer>;
using Factory = NRV::Gamebase::StateFactory<Zandrel::XRenderer>;

std::vector<std::string>* journal = nullptr;

class Probe : public State {
public:
    std::unique_ptr<State> Clone() const override { return std::make_unique<Probe>(*this); }
    void Display(Zandrel::XRenderer&) override {}
    void Init() override { Log("Init"); }
    void Exit() override { Log("Exit"); }
    // The elapsed time times ten, truncated: 0.5 logs "Update 5" and 0 logs "Update 0".
    void Update(float elapsed) override { Log("Update " + std::to_string(int(elapsed * 10))); }
    void UpdateFixed() override { Log("UpdateFixed"); }
    void OnCovered() override { Log("OnCovered"); }
    // Parameters are appended as " key=value" in map order.
    void OnUncovered(const ParameterMap& parameters) override {
        std::string text;
        for (const auto& [key, value] : parameters) {
            text += " " + key + "=" + value;
        }
        Log("OnUncovered" + text);
    }

private:
    void Log(const std::string& what) {
        if (journal != nullptr) {
            journal->push_back(ClassName() + " " + what);
        }
    }
};

class GameStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &log;
        // The factory is a singleton, so the three names are registered again for each test.
        for (const char* name : {"GSGame", "GSOptions", "GSMenu"}) {
            Factory::Instance().Register(
                name, [] { return std::make_unique<Probe>(); }, true);
        }
    }
    void TearDown() override { journal = nullptr; }

    // Only Text is filled in, since the handlers read nothing else from the event.
    static NRV::tGlobalEvent Event(const std::string& text) {
        NRV::tGlobalEvent event;
        event.Text = text;
        return event;
    }

    std::vector<std::string> log;
    Manager manager;
};

TEST_F(GameStateManagerTest, ChangeReplacesTheTopWithoutTellingTheStateBelow) {
    manager.HandlePushEvent(Event("GSMenu"));
    manager.HandlePushEvent(Event("GSOptions"));
    log.clear();
    // A change exits the top and inits the new state without covering or uncovering GSMenu, so the
    // count stays 2.
    manager.HandleChangeEvent(Event("GSGame"));
    EXPECT_EQ(log, (std::vector<std::string>{"GSOptions Exit", "GSGame Init"}));
    EXPECT_EQ(manager.TopState()->ClassName(), "GSGame");
    EXPECT_EQ(manager.StateCount(), 2u);
}

TEST_F(GameStateManagerTest, PushedOptionsCoverTheGameAndPopUncoversItWithTheParameters) {
    manager.HandlePushEvent(Event("GSGame"));
    log.clear();
    // The parameter text is trimmed, giving Game mapped to "1", and GSGame is covered before
    // GSOptions is initialized.
    manager.HandlePushEvent(Event("GSOptions( Game=1 )"));
    EXPECT_EQ(log, (std::vector<std::string>{"GSGame OnCovered", "GSOptions Init"}));
    EXPECT_EQ(manager.TopState()->Params.at("Game"), "1");
    log.clear();
    // The map passed to the pop reaches OnUncovered of the state below.
    manager.PopStateByEvent({{"Level", "2"}});
    EXPECT_EQ(log, (std::vector<std::string>{"GSOptions Exit", "GSGame OnUncovered Level=2"}));
}

TEST_F(GameStateManagerTest, ParameterTextIsSplitAtCommasAndTrimmedOnce) {
    Manager::ParameterMap parameters{{"a", "old"}};
    // "b" has no '=' and is dropped, and the old "a" gives way to "1"; each item is trimmed once
    // as a whole, so " c = 2" splits into key "c " and value " 2".
    EXPECT_EQ(Manager::ParseStateText("GSOptions(a=1,b, c = 2)", parameters), "GSOptions");
    EXPECT_EQ(parameters, (Manager::ParameterMap{{"a", "1"}, {"c ", " 2"}}));
    Manager::ParameterMap none;
    // With no closing bracket the name is still returned, but no parameters are read.
    EXPECT_EQ(Manager::ParseStateText("GSEdit( x=1", none), "GSEdit");
    EXPECT_TRUE(none.empty());
}

TEST_F(GameStateManagerTest, PassiveTopIsSkippedButPopAnyRemovesIt) {
    manager.HandlePushEvent(Event("GSGame"));
    manager.HandlePushEvent(Event("GSOptions"));
    manager.TopState()->Passive = true;
    log.clear();
    // The passive GSOptions on top is skipped, so only GSGame gets the fixed update and is later
    // covered.
    manager.UpdateFixed();
    manager.HandlePushEvent(Event("GSMenu"));
    EXPECT_EQ(log,
              (std::vector<std::string>{"GSGame UpdateFixed", "GSGame OnCovered", "GSMenu Init"}));
    manager.TopState()->Passive = true;
    // With GSOptions and GSMenu both passive, this pop removes the bottom GSGame; the next line
    // finds GSOptions at the bottom.
    manager.PopStateByEvent({});
    EXPECT_EQ(manager.StateAt(0)->ClassName(), "GSOptions");
    EXPECT_EQ(manager.StateCount(), 2u);
    // The "any" variant removes the passive GSMenu on top.
    manager.PopAnyStateByEvent({});
    EXPECT_EQ(manager.TopState()->ClassName(), "GSOptions");
    EXPECT_EQ(manager.StateCount(), 1u);
}

TEST_F(GameStateManagerTest, CoveredStatesGetTimeOnlyWhenTheyAskForIt) {
    manager.HandlePushEvent(Event("GSMenu"));
    manager.HandlePushEvent(Event("GSGame"));
    manager.HandlePushEvent(Event("GSOptions"));
    manager.StateAt(0)->UpdateWhenCovered = false;
    log.clear();
    // States are updated top first; the bottom GSMenu opted out of time while covered and gets 0,
    // while the covered GSGame still gets the full 0.5.
    manager.Update(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"GSOptions Update 5", "GSGame Update 5",
                                             "GSMenu Update 0"}));
}

TEST_F(GameStateManagerTest, NamedStateIsPoppedEvenWhenNotOnTop) {
    manager.HandlePushEvent(Event("GSGame"));
    manager.HandlePushEvent(Event("GSOptions"));
    std::ostringstream address;
    // The "State" parameter names a state by its address in hex; here it selects the bottom
    // GSGame.
    address << "0x" << std::hex << std::uintptr_t(manager.StateAt(0));
    manager.PopStateByEvent({{"State", address.str()}});
    ASSERT_EQ(manager.StateCount(), 1u);
    EXPECT_EQ(manager.TopState()->ClassName(), "GSOptions");
    // An address matching no state pops nothing.
    manager.PopStateByEvent({{"State", "0x1234"}});
    EXPECT_EQ(manager.StateCount(), 1u);
}

TEST_F(GameStateManagerTest, UnregisteredNamesOnlyWarn) {
    NRV::DebugCapture capture;
    manager.HandleChangeEvent(Event("GSNope( a=1 )"));
    manager.HandlePushEvent(Event("GSNope( a=1 )"));
    EXPECT_TRUE(
        capture.Contains("XFrameApp: Trying to change to unregistered state GSNope( a=1 )"));
    EXPECT_TRUE(capture.Contains("XFrameApp: Trying to push unregistered state GSNope"));
    EXPECT_EQ(manager.StateCount(), 0u);
}

TEST_F(GameStateManagerTest, DestroyingTheManagerExitsEveryStateTopFirst) {
    {
        // Leaving this block destroys the manager; the log is filtered to Exit entries in case
        // destruction logs anything else.
        Manager local;
        for (const char* name : {"GSMenu", "GSGame", "GSOptions"}) {
            local.HandlePushEvent(Event(name));
        }
        log.clear();
    }
    std::vector<std::string> exits;
    for (const std::string& entry : log) {
        if (entry.ends_with("Exit")) {
            exits.push_back(entry);
        }
    }
    EXPECT_EQ(exits, (std::vector<std::string>{"GSOptions Exit", "GSGame Exit", "GSMenu Exit"}));
}

TEST_F(GameStateManagerTest, HandlersHearPushesAndRemovalsAroundTheState) {
    struct Listener {
        std::vector<int> kinds;
        void On(int kind, State*) { kinds.push_back(kind); }
    } listener;
    // A freshly bound delegate for the same object and member is used to remove it again at the
    // end.
    manager.AddHandler(Manager::Handler::Bind<&Listener::On>(&listener));
    manager.HandlePushEvent(Event("GSGame"));
    manager.PopState();
    // One push and one pop give four notifications, in kind order 1 to 4.
    EXPECT_EQ(listener.kinds, (std::vector<int>{1, 2, 3, 4}));
    manager.RemoveHandler(Manager::Handler::Bind<&Listener::On>(&listener));
}

} // namespace
