/*
 * Checks the Tinmarch game object against the shell services it registers and the title state it
 * starts with, using a throwaway data directory for each process. SetUp points XDG_DATA_HOME at a
 * fresh temp directory before constructing the game. TearDown destroys the game, clears the
 * platform message queue and deletes that directory, in that order. A probe state takes the place
 * of the title screen and counts the GUI button-pushed events it receives through a file-level
 * counter.
 */
#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/StateFactory.h"
#include "game/Tinmarch.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using ScreenState = NRV::Gamebase::GUIGameState<Zandrel::XRenderer>;
using State = NRV::Gamebase::IGameState<Zandrel::XRenderer>;

// Shared by every TitleProbe copy, so SetUp zeroes it before each test.
int guiEventsSeen = 0;

class TitleProbe : public ScreenState {
public:
    std::unique_ptr<State> Clone() const override { return std::make_unique<TitleProbe>(*this); }
    void Display(Zandrel::XRenderer&) override {}
    bool ProcessGUIEvent(const GUI::OutputEvent& event) override {
        guiEventsSeen += event.Type == GUI::OET_BUTTON_PUSHED ? 1 : 0;
        return true;
    }
};

class TinmarchAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent test runs from sharing or deleting each other's
        // directory.
        home = fs::temp_directory_path() / ("tinmarch-app-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        // Set before the game is constructed, so the construction already sees the temp directory.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        guiEventsSeen = 0;
        app = std::make_unique<TM::Tinmarch>();
    }
    void TearDown() override {
        app.reset();
        Platform::MessageQueue::Clear();
        fs::remove_all(home);
    }

    fs::path home;
    std::unique_ptr<TM::Tinmarch> app;
};

TEST_F(TinmarchAppTest, ConstructedWithoutAWindowItIsTheGameWithTheShellsServices) {
    EXPECT_EQ(TM::Tinmarch::Instance(), app.get());
    auto& registry = NRV::Service::Environment::Instance();
    EXPECT_EQ(registry.GetService("GUI"), &app->Displayer());
    EXPECT_NE(registry.GetService("GlobalRegistry"), nullptr);
    EXPECT_EQ(app->DisplayMode().Width, 640);
    EXPECT_EQ(app->DisplayMode().Height, 480);
    EXPECT_EQ(app->DisplayMode().Format, 4);
    // Destroying the game must clear both the singleton and the GUI service registration.
    app.reset();
    EXPECT_EQ(TM::Tinmarch::Instance(), nullptr);
    EXPECT_EQ(registry.GetService("GUI"), nullptr);
}

TEST_F(TinmarchAppTest, OnInitPushesTheTitleStateWhichSeesEachGuiEventOnce) {
    // Registered after the game's own states, in their place.
    NRV::Gamebase::StateFactory<Zandrel::XRenderer>::Instance().Register(
        "GSMenu", [] { return std::make_unique<TitleProbe>(); }, true);
    ASSERT_TRUE(
        app->Create(Platform::WS_VISIBLE | Platform::WS_SYSMENU, 640, 480, "Tinmarch", 106));
    // The library names are set between Create and OnInit, so OnInit sees the fake libraries.
    app->rendererLibrary = "fake_renderer";
    app->inputLibrary = "fake_input";
    app->soundLibrary = "fake_sound";
    app->musicLibrary = "fake_music";
    ASSERT_TRUE(app->OnInit());
    // The title state is looked for only after the queued events have been processed.
    NRV::EventQueue::Instance().ProcessEvents();

    auto& manager = app->StateManager();
    ASSERT_EQ(manager.StateCount(), 1u);
    EXPECT_EQ(manager.TopState()->ClassName(), "GSMenu");
    auto* title = dynamic_cast<ScreenState*>(manager.TopState());
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->Screen, nullptr);

    // One raised button event must reach the probe exactly once.
    title->Screen->RaiseEventToRoot(GUI::OET_BUTTON_PUSHED);
    EXPECT_EQ(guiEventsSeen, 1);
}

} // namespace
