/*
 * Exercises the shell's GUI wiring with fake plug-ins: the displayer registered as the "GUI"
 * service, screens whose captions come from a text table, font and edge sections taken from loaded
 * assets, state events reaching the state manager, draw order, activation order, resizing and
 * shutdown. SetUp writes a project file and a text database named after the process id, fixes the
 * clock, registers a probe state and creates the shell. Probe records each call into the shared
 * journal and reads theApp to see whether the plug-ins still exist. SetUp sets both pointers and
 * TearDown clears them, after emptying the asset slots one test fills with pointers to its locals.
 */
#include "assets/AppPath.h"
#include "assets/MediaAssets.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/CXFrameApp.h"
#include "framework/SimpleTable.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "tests/testkit/RecordingRenderer.h"
#include "util/FileStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using NRV::Gamebase::CXFrameApp;
using ScreenState = NRV::Gamebase::GUIGameState<Zandrel::XRenderer>;
using State = NRV::Gamebase::IGameState<Zandrel::XRenderer>;

// Log appends here only while a fixture has set it; when it is null, probe calls are dropped.
std::vector<std::string>* journal = nullptr;
// Lets Probe::Exit look at the shell; tests that destroy the shell early clear it so Exit never
// reads a destroyed app.
CXFrameApp* theApp = nullptr;

void Log(const std::string& what) {
    if (journal != nullptr) {
        journal->push_back(what);
    }
}

// Names itself after its "Name" parameter.
class Probe : public ScreenState {
public:
    // Copies Params, so a clone keeps the same "Name".
    std::unique_ptr<State> Clone() const override { return std::make_unique<Probe>(*this); }
    void Display(Zandrel::XRenderer&) override { Log("Display " + Name()); }
    void Exit() override {
        // The plug-ins count as present while the shell still returns a renderer; the quit test
        // relies on this to show that states exit before the plug-ins are released.
        bool pluginsThere = theApp != nullptr && theApp->Renderer() != nullptr;
        Log("Exit " + Name() + (pluginsThere ? " with plug-ins" : " without plug-ins"));
    }
    void OnAppActivated() override { Log("Activated " + Name()); }
    void OnAppDeactivated() override { Log("Deactivated " + Name()); }

private:
    // "?" when the state was built without a Name parameter.
    std::string Name() const {
        auto it = Params.find("Name");
        return it == Params.end() ? "?" : it->second;
    }
};

class TestApp : public CXFrameApp {
public:
    // The fake libraries are chosen by name before InitPlugins loads them, and InitPlugins gives
    // the result.
    bool OnInit() override {
        rendererLibrary = "fake_renderer";
        inputLibrary = "fake_input";
        soundLibrary = "fake_sound";
        musicLibrary = "fake_music";
        return InitPlugins();
    }
    // Leaves each frame to the shell's own work.
    void Update(float) override {}

    using CXFrameApp::RunFrame;
    using CXFrameApp::StartTiming;
};

// The counter never moves, so the time between any two frames reads as zero, and Sleep returns at
// once.
class FixedClock : public Platform::ClockSource {
public:
    std::uint64_t Counter() override { return 1'000'000'000; }
    std::uint64_t Frequency() override { return 1'000'000'000; }
    void Sleep(std::uint32_t) override {}
};

class StubFont : public Zandrel::XFont {
public:
    // Eight pixels per character, so "Start" measures 40; the font test only compares the pointer.
    int TextWidth(const std::string& text) const override { return int(text.size()) * 8; }
    int TextHeight() const override { return 12; }
    int LineHeight() const override { return 14; }
};

// The process id keeps the files of parallel runs from sharing names.
const std::string STEM = "shellgui_test_" + std::to_string(::getpid());

// A project whose GUI group names its font, two edge sections and the text
// table of the captions.
const char* PROJECT = R"(<?xml version="1.0"?>
<AssetProject>
  <AssetGroup Type="ImageSection">
    <Section Name="Corner" X="0" Y="0" W="6" H="6"/>
    <Section Name="Foot" X="0" Y="0" W="9" H="9"/>
  </AssetGroup>
  <AssetGroup Type="Font"><Font Name="Big" File="fonts/big.ttf" Size="20"/></AssetGroup>
  <AssetGroup Type="Textbase"><Textbase Name="Text" File="TEXTBASE"/></AssetGroup>
  <AssetGroup Type="GUIComponent" TextTable="GUI" Font="Big" EdgeTopLeft="Corner" EdgeBottomRight="Foot">
    <Component Name="Title" Class="Screen" X="0" Y="0" W="640" H="480">
      <Component Class="Label" ID="5" Flags="0x1000" X="0" Y="0" W="100" H="20"/>
    </Component>
  </AssetGroup>
</AssetProject>
)";

class CXFrameAppGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the shell exists, so anything a probe does during setup is recorded.
        journal = &log;
        home = fs::temp_directory_path() / (STEM + "_home");
        fs::remove_all(home);
        fs::create_directories(home);
        // Points the shell's user data at a fresh folder for this run.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        Platform::Clock::SetSource(std::make_unique<FixedClock>());
        // Lets an event text such as "GSProbe( Name=menu )" build a Probe.
        NRV::Gamebase::StateFactory<Zandrel::XRenderer>::Instance().Register(
            "GSProbe", [] { return std::make_unique<Probe>(); }, true);
        // Must come before SetProject, which names the project file written here.
        WriteProject();
        app = std::make_unique<TestApp>();
        theApp = app.get();
        // Set before the project loads, so captions resolve in language 1; the caption test
        // expects "Los", not "Start".
        app->SetInt("GUI.Language", 1);
        ASSERT_TRUE(app->SetProject(STEM + ".assetproject", "NRV Games\\Tinmarch"));
        ASSERT_TRUE(
            app->Create(Platform::WS_VISIBLE | Platform::WS_SYSMENU, 640, 480, "Tinmarch", 106));
    }
    void TearDown() override {
        Zandrel::Asset::XAssetLoader& loader = Zandrel::Asset::XAssetLoader::Instance();
        // The AssetsLoaded test fills these slots with pointers to its own locals, which are gone
        // by now; they are nulled before the shell and the loader release anything.
        for (int kind : {Zandrel::Asset::AT_IMAGE_SECTION, Zandrel::Asset::AT_FONT}) {
            for (int i = 0; i < loader.AssetCount(kind); ++i) {
                loader.SetAssetInfo(kind, i, nullptr);
            }
        }
        // The shell goes first, while journal and theApp still point at live objects.
        app.reset();
        theApp = nullptr;
        journal = nullptr;
        loader.ReleaseAssets();
        Platform::MessageQueue::Clear();
        Platform::Clock::SetSource(nullptr);
        fs::remove_all(home);
        fs::remove(Zandrel::Asset::AppPath("%s", (STEM + ".assetproject").c_str()));
        fs::remove(Zandrel::Asset::AppPath("%s", (STEM + ".tdb").c_str()));
    }

    // Builds the "GUI" table with languages 0 and 1, puts "text" at ids 0 to 5 in language 0, then
    // gives id 5 "Start" in language 0 and "Los" in language 1. It saves the table as the database
    // file and writes the project beside it.
    static void WriteProject() {
        NRV::Database::Database texts;
        auto table = std::make_unique<NRV::Database::SimpleTable>();
        table->AddLanguage(0, 0);
        table->AddLanguage(1, 0);
        for (int i = 0; i <= 5; ++i) {
            table->SetText(i, "text", 0);
        }
        table->SetText(5, "Start", 0);
        table->SetText(5, "Los", 1);
        texts.SetTable("GUI", std::move(table));
        NRV::IO::FileStream out(Zandrel::Asset::AppPath("%s", (STEM + ".tdb").c_str()), 2);
        texts.Save(out);
        out.Close();
        std::string project = PROJECT;
        // The 8 replaced characters are the placeholder "TEXTBASE", so the Textbase asset names
        // the database written just above.
        project.replace(project.find("TEXTBASE"), 8, STEM + ".tdb");
        std::ofstream(Zandrel::Asset::AppPath("%s", (STEM + ".assetproject").c_str()),
                      std::ios::binary)
            << project;
    }

    void Post(const std::string& name, const std::string& text) {
        NRV::EventQueue::Instance().PostEvent(name, text, 0, 0, 0, 0);
    }

    std::vector<std::string> log;
    fs::path home;
    std::unique_ptr<TestApp> app;
};

// The shell is destroyed mid-test, so theApp is cleared at once and the registry is expected to
// drop the service.
TEST_F(CXFrameAppGuiTest, DisplayerIsTheGuiServiceWhileTheShellLives) {
    auto& registry = NRV::Service::Environment::Instance();
    EXPECT_EQ(registry.GetService("GUI"), &app->Displayer());
    app.reset();
    theApp = nullptr;
    EXPECT_EQ(registry.GetService("GUI"), nullptr);
}

TEST_F(CXFrameAppGuiTest, LoaderCaptionsComeFromTheNamedTableInTheSetLanguage) {
    // "Title" holds the Label with ID 5, whose caption comes from the "GUI" table named by its
    // group.
    std::unique_ptr<GUI::Component> screen = app->GuiLoader().LoadScreen("Title");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->GetComponent(5), nullptr);
    EXPECT_EQ(screen->GetComponent(5)->GetCaption(), "Los");
}

// Fills slot 0 of each kind and slot 1 of the sections in project order (Corner, then Foot), so
// notifying "GUI" should pick the group's font and its two named edges. Section 0 takes Corner's
// width 6 and section 7 takes Foot's width 9, while section 1, which the group does not name,
// keeps the width it had.
TEST_F(CXFrameAppGuiTest, AssetsLoadedGivesTheGuiTheGroupsFontAndEdgeSections) {
    Zandrel::Asset::XAssetLoader& loader = Zandrel::Asset::XAssetLoader::Instance();
    StubFont font;
    Zandrel::Asset::XAssetFont fontAsset{&font};
    Zandrel::tImageSection corner;
    corner.Width = 6;
    Zandrel::tImageSection foot;
    foot.Width = 9;
    Zandrel::Asset::XAssetImageSection cornerAsset{corner};
    Zandrel::Asset::XAssetImageSection footAsset{foot};
    loader.SetAssetInfo(Zandrel::Asset::AT_FONT, 0, &fontAsset);
    loader.SetAssetInfo(Zandrel::Asset::AT_IMAGE_SECTION, 0, &cornerAsset);
    loader.SetAssetInfo(Zandrel::Asset::AT_IMAGE_SECTION, 1, &footAsset);
    // Read before the notification, to show afterwards that this edge did not change.
    Zandrel::tImageSection topBefore = app->Displayer().DefaultSection(1);

    loader.NotifyService("GUI", "AssetsLoaded");

    EXPECT_EQ(app->Displayer().DefaultFont(), &font);
    EXPECT_EQ(app->Displayer().DefaultSection(0).Width, 6);
    EXPECT_EQ(app->Displayer().DefaultSection(7).Width, 9);
    EXPECT_EQ(app->Displayer().DefaultSection(1).Width, topBefore.Width);
}

// Each step posts one event and runs one frame, then checks the stack size and the top state's
// name. ChangeState replaces the top and keeps the count at 2, PopState uncovers "menu", and
// PopAnyState empties the stack.
TEST_F(CXFrameAppGuiTest, StateEventsReachTheManager) {
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    auto& manager = app->StateManager();
    struct Step {
        const char* event;
        const char* text;
        std::size_t states;
        const char* top;
    };
    const Step steps[] = {
        {"App.PushState", "GSProbe( Name=menu )", 1, "menu"},
        {"App.PushState", "GSProbe( Name=options )", 2, "options"},
        {"App.ChangeState", "GSProbe( Name=game )", 2, "game"},
        {"App.PopState", "", 1, "menu"},
        {"App.PopAnyState", "", 0, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        Post(step.event, step.text);
        app->RunFrame();
        ASSERT_EQ(manager.StateCount(), step.states);
        if (step.top != nullptr) {
            // Params holds "Name" as parsed from the event text.
            EXPECT_EQ(manager.TopState()->Params.at("Name"), step.top);
        }
    }
}

TEST_F(CXFrameAppGuiTest, StateScreensAreDrawnBottomToTopBeforeOtherComponents) {
    ASSERT_TRUE(app->OnInit());
    app->StartTiming();
    // An owner-drawn component whose draw handler writes "Display other", so its place in the draw
    // order shows in the journal.
    auto other = std::make_unique<GUI::GUIComponent>(0, 0, 10, 10);
    other->ModifyFlags(GUI::FLAG_OWNER_DRAWN, 0);
    struct OtherDraw {
        void Draw(const GUI::OutputEvent&) { Log("Display other"); }
    } drawer;
    other->AddHandler(GUI::OET_OWNER_DRAW, GUI::OutputHandler::Bind<&OtherDraw::Draw>(&drawer));
    app->Displayer().Add(std::move(other));
    Post("App.PushState", "GSProbe( Name=bottom )");
    Post("App.PushState", "GSProbe( Name=top )");
    // This frame handles the two pushes; clearing the journal afterwards leaves only the second
    // frame's drawing for the comparison.
    app->RunFrame();
    log.clear();
    app->RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"Display bottom", "Display top", "Display other"}));
}

// ProcessEvents applies the pushes without running a frame.
TEST_F(CXFrameAppGuiTest, ActivationReachesEveryStateTopFirst) {
    Post("App.PushState", "GSProbe( Name=a )");
    Post("App.PushState", "GSProbe( Name=b )");
    NRV::EventQueue::Instance().ProcessEvents();
    log.clear();
    // wParam 0 deactivates and 1 activates; each goes to "b", the top state, before "a".
    app->WindowProc(Platform::WM_ACTIVATE, 0, 0);
    app->WindowProc(Platform::WM_ACTIVATE, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Deactivated b", "Deactivated a", "Activated b",
                                             "Activated a"}));
}

TEST_F(CXFrameAppGuiTest, SizeChangeOfTheWindowFrameResizesTheGui) {
    // A size change sent by the window frame should set the displayer's client rectangle to 800 by
    // 600.
    app->Frame().SendSize(NRV::RFE_SIZE_CHANGED, 800, 600);
    EXPECT_EQ(app->Displayer().ClientRect().Right, 800);
    EXPECT_EQ(app->Displayer().ClientRect().Bottom, 600);
}

// Run handles the push and then the shutdown. Because the journal is cleared before Run, its last
// entry must be the probe's Exit, taken while the renderer still exists. Afterwards both the state
// stack and the displayer's children are expected to be empty.
TEST_F(CXFrameAppGuiTest, QuitPopsTheStatesAndEmptiesTheGuiBeforeReleasingPlugins) {
    Post("App.PushState", "GSProbe( Name=menu )");
    app->Displayer().Add(std::make_unique<GUI::GUIComponent>(0, 0, 10, 10));
    NRV::EventQueue::Instance().PostEvent("App.ShutDown", 0, 0, 0, 0);
    log.clear();
    EXPECT_EQ(app->Run(), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Exit menu with plug-ins");
    EXPECT_EQ(app->StateManager().StateCount(), 0u);
    EXPECT_EQ(app->Displayer().ChildCount(), 0u);
}

} // namespace
