/*
 * Checks that the GUI-aware state manager gives each pushed state a component of the registered
 * class "Screen", attached to the "GUI" service and sized from the "WindowFrame" display. It also
 * checks that a screen a state builds in its own Init takes that place, that popping marks the
 * screen deleted before the state's destructor runs, that focus set inside a new screen becomes
 * the GUI's focus, and what happens without the class or either service. Probe and CountedScreen
 * report into the globals journal and currentGui, which point at fixture members only between
 * SetUp and TearDown.
 */
#include "framework/GUIGameStateManager.h"

#include "core/Environment.h"
#include "gui/GUIButton.h"
#include "gui/GUIScreen.h"
#include "platform/DebugOutput.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Manager = NRV::Gamebase::GUIGameStateManager<Zandrel::XRenderer>;
using ScreenState = NRV::Gamebase::GUIGameState<Zandrel::XRenderer>;
using State = NRV::Gamebase::IGameState<Zandrel::XRenderer>;

// Global so that screens and state destructors, which hold no fixture pointer, can log; while it
// is null, Log drops the entry.
std::vector<std::string>* journal = nullptr;
GUI::ComponentDisplayer* currentGui = nullptr;

void Log(const std::string& what) {
    if (journal != nullptr) {
        journal->push_back(what);
    }
}

// Screens of the fixture's "Screen" class report their destruction.
class CountedScreen : public GUI::GUIScreen {
public:
    // Logging here lets a test see when PurgeDeleted actually frees the default screen.
    ~CountedScreen() override { Log("screen destroyed"); }
};

class Probe : public ScreenState {
public:
    // What Init does with the screen.
    enum class OwnScreen { None, Unparented, AddedByState, FocusInside };

    explicit Probe(OwnScreen own = OwnScreen::None) : own_(own) {}
    // Counts the GUI's children that are not marked deleted; with two states pushed and one
    // popped, the test expects 1, proving the popped screen was marked before destruction.
    ~Probe() override {
        int shown = 0;
        for (std::size_t i = 0; currentGui != nullptr && i < currentGui->ChildCount(); ++i) {
            shown += currentGui->Child(i)->IsDeleted() ? 0 : 1;
        }
        Log("destructor sees " + std::to_string(shown) + " screens");
    }
    std::unique_ptr<State> Clone() const override { return std::make_unique<Probe>(*this); }
    void Display(Zandrel::XRenderer&) override { Log("Display"); }
    // None leaves the screen to the manager; Unparented and FocusInside hand over a parentless
    // screen; AddedByState attaches it to the GUI itself.
    void Init() override {
        if (own_ == OwnScreen::None) {
            return;
        }
        // 320 by 200 differs from the 640 by 480 frame, so a test can tell which screen survived.
        auto screen = std::make_unique<GUI::GUIScreen>(0, 0, 320, 200);
        if (own_ == OwnScreen::FocusInside) {
            focusTarget = screen->Add(std::make_unique<GUI::GUIButton>(10, 10, 50, 20, "OK", 7));
            screen->SetFocus(focusTarget);
        }
        // Add takes ownership and returns the raw pointer; otherwise release passes a raw
        // parentless pointer, which the test shows still ends as the GUI's last child.
        Screen =
            own_ == OwnScreen::AddedByState ? currentGui->Add(std::move(screen)) : screen.release();
    }

    GUI::Component* focusTarget = nullptr;

private:
    OwnScreen own_;
};

class GUIGameStateManagerTest : public ::testing::Test {
protected:
    // Services live in the process-wide Environment under "GUI" and "WindowFrame", and the frame
    // size set here is what the default screen is expected to copy.
    void SetUp() override {
        journal = &log;
        currentGui = &gui;
        gui.Classes().Register("Screen", [] { return std::make_unique<CountedScreen>(); });
        frame.Display().Width = 640;
        frame.Display().Height = 480;
        registry.SetService("GUI", &gui);
        registry.SetService("WindowFrame", &frame);
    }
    // Removing the services keeps later tests from reaching this fixture's destroyed gui and
    // frame.
    void TearDown() override {
        registry.RemoveService("GUI");
        registry.RemoveService("WindowFrame");
        currentGui = nullptr;
        journal = nullptr;
    }

    // The returned pointer stays valid only while the state is on the manager's stack.
    Probe* Push(Probe::OwnScreen own = Probe::OwnScreen::None) {
        auto state = std::make_unique<Probe>(own);
        Probe* pushed = state.get();
        manager->PushState(std::move(state));
        return pushed;
    }

    // Removed screens are only marked deleted until PurgeDeleted, so they are skipped here.
    std::size_t LiveScreens() const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < gui.ChildCount(); ++i) {
            count += gui.Child(i)->IsDeleted() ? 0 : 1;
        }
        return count;
    }

    NRV::IEnvironment& registry = NRV::Service::Environment::Instance();
    std::vector<std::string> log;
    NRV::RenderFrame frame;
    GUI::ComponentDisplayer gui;
    // Built during fixture construction, before SetUp registers the services; the tests push only
    // after SetUp.
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
};

TEST_F(GUIGameStateManagerTest, PushedStateGetsAScreenOfTheFrameSizeThatItDraws) {
    Probe* state = Push();
    ASSERT_NE(state->Screen, nullptr);
    EXPECT_EQ(state->Screen->ClassName(), "Screen");
    EXPECT_EQ(gui.ChildCount(), 1u);
    EXPECT_EQ(gui.Child(0), state->Screen);
    EXPECT_EQ(state->Screen->Width(), 640);
    EXPECT_EQ(state->Screen->Height(), 480);
    EXPECT_NE(state->Screen->Flags() & GUI::FLAG_OWNER_DRAWN, 0u);

    Testkit::RecordingRenderer renderer;
    gui.SetRenderer(&renderer);
    // Drawing the GUI must reach the state's Display exactly once through its owner-drawn screen.
    gui.Display();
    EXPECT_EQ(log, (std::vector<std::string>{"Display"}));
}

TEST_F(GUIGameStateManagerTest, ScreenBuiltInInitIsTheOnlyScreenAndTheDefaultIsDestroyed) {
    // Each pass clears the log and, at its end, pops and purges so the next pass starts with no
    // children.
    for (auto own : {Probe::OwnScreen::Unparented, Probe::OwnScreen::AddedByState}) {
        SCOPED_TRACE(int(own));
        log.clear();
        Probe* state = Push(own);
        ASSERT_EQ(LiveScreens(), 1u);
        EXPECT_EQ(gui.Child(gui.ChildCount() - 1), state->Screen);
        EXPECT_EQ(state->Screen->Width(), 320);
        // Frees the default CountedScreen that the state's own screen replaced, so exactly one
        // "screen destroyed" is logged.
        gui.PurgeDeleted();
        EXPECT_EQ(gui.ChildCount(), 1u);
        EXPECT_EQ(log, (std::vector<std::string>{"screen destroyed"}));

        Testkit::RecordingRenderer renderer;
        gui.SetRenderer(&renderer);
        log.clear();
        gui.Display();
        EXPECT_EQ(log, (std::vector<std::string>{"Display"}));
        gui.SetRenderer(nullptr);
        manager->PopAll();
        gui.PurgeDeleted();
    }
}

TEST_F(GUIGameStateManagerTest, PoppingRemovesTheScreenBeforeTheStateIsDestroyed) {
    Push();
    Push();
    log.clear();
    manager->PopState();
    EXPECT_EQ(log, (std::vector<std::string>{"destructor sees 1 screens"}));
    gui.PurgeDeleted();
    EXPECT_EQ(gui.ChildCount(), 1u);
}

TEST_F(GUIGameStateManagerTest, FocusSetInsideANewScreenBecomesTheGuisFocus) {
    Probe* state = Push(Probe::OwnScreen::FocusInside);
    ASSERT_NE(state->focusTarget, nullptr);
    EXPECT_EQ(gui.GetFocus(), state->focusTarget);
}

TEST_F(GUIGameStateManagerTest, WithoutTheScreenClassTheErrorIsReportedAndNoScreenMade) {
    // A factory returning null stands for a missing class: the error is printed, Screen stays null
    // and nothing is added.
    gui.Classes().Register("Screen", [] { return std::unique_ptr<GUI::Component>(); });
    NRV::DebugCapture capture;
    Probe* state = Push();
    EXPECT_EQ(state->Screen, nullptr);
    EXPECT_EQ(gui.ChildCount(), 0u);
    EXPECT_TRUE(
        capture.Contains("Screen is not a registered GUI class (add GUIScreen to project!)"));
}

TEST_F(GUIGameStateManagerTest, WithoutAGuiStatesHaveNoScreens) {
    // With no GUI service no screen is made, yet pushing and popping still work.
    registry.RemoveService("GUI");
    Probe* state = Push();
    EXPECT_EQ(state->Screen, nullptr);
    manager->PopState();
    EXPECT_EQ(manager->StateCount(), 0u);
    EXPECT_EQ(gui.ChildCount(), 0u);
}

TEST_F(GUIGameStateManagerTest, WithoutAWindowFrameTheScreenIsStillShown) {
    // Without a frame the size is unknown, but the screen is still parented to the GUI.
    registry.RemoveService("WindowFrame");
    Probe* state = Push();
    ASSERT_NE(state->Screen, nullptr);
    EXPECT_EQ(state->Screen->Parent(), &gui);
}

} // namespace
