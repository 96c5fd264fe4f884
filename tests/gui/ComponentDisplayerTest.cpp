/*
 * Tests the component displayer, the GUI root that turns input-service events into component
 * events, draws the component tree through a renderer and moves keyboard focus. The fixture hooks
 * a recording renderer and an event recorder to one displayer. DrawFrame clears the recorded
 * calls, draws one frame and returns what the renderer received, so tests inspect draw calls by
 * name and their numbers. MouseInput and KeyInput build raw input events that tests feed straight
 * to ProcessEvent, bypassing the input service.
 */
#include "gui/ComponentDisplayer.h"

#include "GuiTestSupport.h"
#include "core/Environment.h"
#include "gui/GUIComponent.h"
#include "gui/GUIScreen.h"
#include "tests/testkit/FakeInput.h"
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace GUI;
using Testkit::Call;
using Zandrel::tInputEvent;

tInputEvent MouseInput(int x, int y, int buttons) {
    // Builds a mouse update with the packed position and a button mask as the third field.
    return tInputEvent{Zandrel::IET_MOUSE_UPDATE, Zandrel::PackMousePosition(x, y), buttons, {}};
}

tInputEvent KeyInput(int key, int modifiers = 0) {
    return tInputEvent{Zandrel::IET_MAPPED_KEY_DOWN, key, modifiers, {}};
}

class DisplayerTest : public ::testing::Test {
protected:
    DisplayerTest() {
        displayer.SetRenderer(&renderer);
        displayer.AddListener(&recorder);
    }
    // The listener is removed before the displayer member is destroyed.
    ~DisplayerTest() override { displayer.RemoveListener(&recorder); }

    GUIComponent* Add(ComponentContainer& parent, int x, int y, int w, int h, int id,
                      std::uint32_t flags = 0) {
        // Add does not return a GUIComponent pointer, so the result is cast back to the type just
        // created.
        auto* c =
            static_cast<GUIComponent*>(parent.Add(std::make_unique<GUIComponent>(x, y, w, h, id)));
        if (flags != 0) {
            c->ModifyFlags(flags, 0);
        }
        return c;
    }
    // The calls made while drawing one frame.
    std::vector<Call> DrawFrame() {
        renderer.ClearCalls();
        displayer.Display();
        return renderer.Calls();
    }

    ComponentDisplayer displayer;
    Testkit::RecordingRenderer renderer;
    GuiTest::Recorder recorder;
};

TEST_F(DisplayerTest, InputEventsFromTheInputServiceBecomeComponentEvents) {
    // A local environment holds the services, and registering both Input and GUI connects the
    // displayer to the fake input.
    NRV::Service::Environment environment;
    Testkit::FakeInput input;
    environment.SetService("Input", &input);
    environment.SetService("GUI", &displayer);
    GUIComponent* box = Add(displayer, 10, 10, 100, 100, 1);
    input.SendEvent(MouseInput(20, 30, 0));
    input.SendEvent(
        tInputEvent{Zandrel::IET_MOUSEWHEEL_UP, Zandrel::PackMousePosition(20, 30), 0, {}});
    auto moved = recorder.Of(OET_MOUSE_MOVED);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Raiser, box);
    // Positions are relative to the box: 20 - 10 = 10 and 30 - 10 = 20.
    EXPECT_EQ(moved[0].Param1, 10);
    EXPECT_EQ(moved[0].Param2, 20);
    auto wheel = recorder.Of(OET_MOUSE_WHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].Param4, -1);
    environment.RemoveService("Input");
    // Removing the input service must unhook the displayer from the fake input.
    EXPECT_EQ(input.ListenerCount(), 0u);
    environment.RemoveService("GUI");
}

TEST_F(DisplayerTest, BothButtonsPressedInOneUpdateGiveLeftThenRightDown) {
    Add(displayer, 0, 0, 100, 100, 1);
    // Mask 3 sets both buttons in a single update. Left goes before right, and the move comes
    // after both.
    displayer.ProcessEvent(MouseInput(5, 5, 3));
    std::vector<std::int32_t> types;
    for (auto t : recorder.Types()) {
        if (t == OET_LBUTTON_DOWN || t == OET_RBUTTON_DOWN || t == OET_MOUSE_MOVED) {
            types.push_back(t);
        }
    }
    EXPECT_EQ(types,
              (std::vector<std::int32_t>{OET_LBUTTON_DOWN, OET_RBUTTON_DOWN, OET_MOUSE_MOVED}));
}

TEST_F(DisplayerTest, AChildPartlyOutsideItsParentIsClippedAtTheParentsClientEdge) {
    GUIComponent* parent = Add(displayer, 100, 100, 100, 100, 1);
    parent->SetEdge(EDGE_RAISED, 0); // client area (102, 102) to (198, 198)
    // The child's position is relative to the parent's client origin: (102, 102) + (60, 70) =
    // (162, 172).
    Add(*parent, 60, 70, 80, 80, 2);
    auto calls = DrawFrame();
    std::vector<std::vector<double>> viewports;
    for (const Call& c : calls) {
        if (c.Name == "SetViewport") {
            viewports.push_back({c.Numbers[0], c.Numbers[1], c.Numbers[2], c.Numbers[3]});
        }
    }
    // The child's rectangle (162, 172) + 80 x 80 ends at the parent's client edge.
    std::vector<double> childClip{162, 172, 36, 26};
    // 36 = 198 - 162 and 26 = 198 - 172, since viewports are recorded as x, y, width and height.
    EXPECT_NE(std::find(viewports.begin(), viewports.end(), childClip), viewports.end());
}

TEST_F(DisplayerTest, BackgroundColourDecidesBetweenOpaqueAndTranslucentBoxes) {
    struct Case {
        std::uint32_t colour;
        double blend;
    };
    // One colour is opaque and one half-translucent, by their top byte. The last SetBlendMode
    // before the DrawBox must give 2 and 4 respectively.
    for (Case c : {Case{0xFF102030u, 2}, Case{0x80102030u, 4}}) {
        GUIComponent* box = Add(displayer, 0, 0, 20, 10, 1);
        box->SetColour(15, c.colour);
        auto calls = DrawFrame();
        auto it = std::find_if(calls.begin(), calls.end(),
                               [](const Call& call) { return call.Name == "DrawBox"; });
        ASSERT_NE(it, calls.end());
        EXPECT_EQ(it->Numbers[4], double(c.colour));
        // Searches backward from the DrawBox for the blend mode in force when it was drawn.
        auto blend = std::find_if(std::make_reverse_iterator(it), calls.rend(),
                                  [](const Call& call) { return call.Name == "SetBlendMode"; });
        ASSERT_NE(blend, calls.rend());
        EXPECT_EQ(blend->Numbers[0], c.blend);
        // Each case starts from an empty displayer, so the first DrawBox belongs to this case's
        // box.
        displayer.RemoveAll();
    }
}

TEST_F(DisplayerTest, ATiledBackgroundDrawsWholePiecesAndCutRemainders) {
    Testkit::RecordedTexture texture(64, 64, 7);
    Zandrel::tImageSection tile;
    tile.Texture = &texture;
    tile.Width = 10;
    tile.Height = 10;
    tile.UpdateCoordinates();
    GUIComponent* box = Add(displayer, 0, 0, 25, 12, 1);
    box->SetEdge(EDGE_TILED_BACKGROUND, 0);
    box->SetSection(SECTION_BACKGROUND, tile);
    std::vector<std::vector<double>> pieces; // x, y, w, h
    for (const Call& c : DrawFrame()) {
        if (c.Name == "DrawSection") {
            pieces.push_back({c.Numbers[0], c.Numbers[1], c.Numbers[7], c.Numbers[8]});
        }
    }
    // A 25 x 12 box covered by 10 x 10 tiles gives columns of 10, 10 and 5 and rows of 10 and 2,
    // drawn row by row. Numbers[7] and [8] hold each piece's size.
    std::vector<std::vector<double>> expected{{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 5, 10},
                                              {0, 10, 10, 2}, {10, 10, 10, 2}, {20, 10, 5, 2}};
    EXPECT_EQ(pieces, expected);
}

TEST_F(DisplayerTest, RaisedAndSunkenTogetherDrawOnlyTheRaisedEdge) {
    GUIComponent* box = Add(displayer, 0, 0, 20, 20, 1);
    box->SetEdge(EDGE_RAISED | EDGE_SUNKEN | EDGE_NO_BACKGROUND, 0);
    std::vector<std::uint32_t> colours;
    for (const Call& c : DrawFrame()) {
        if (c.Name == "DrawBox") {
            colours.push_back(std::uint32_t(c.Numbers[4]));
        }
    }
    // Eight DrawBox calls with the background switched off, and only the first and last colours
    // are checked.
    ASSERT_EQ(colours.size(), 8u);
    // Raised: the outer top line is the 3D light colour, sunken would be the dark shadow.
    EXPECT_EQ(colours[0], box->Colour(22));
    EXPECT_EQ(colours[7], box->Colour(21));
}

TEST_F(DisplayerTest, TabMovesFocusForwardAndShiftTabBackward) {
    GUIComponent* screen = Add(displayer, 0, 0, 640, 480, 1);
    GUIComponent* a = Add(*screen, 0, 0, 10, 10, 2, FLAG_TAB_STOP);
    GUIComponent* b = Add(*screen, 20, 0, 10, 10, 3, FLAG_TAB_STOP);
    GUIComponent* c = Add(*screen, 40, 0, 10, 10, 4, FLAG_TAB_STOP);
    displayer.SetFocus(a);
    displayer.ProcessEvent(KeyInput(KEY_TAB));
    EXPECT_EQ(displayer.GetFocus(), b);
    displayer.ProcessEvent(KeyInput(KEY_TAB));
    EXPECT_EQ(displayer.GetFocus(), c);
    displayer.ProcessEvent(KeyInput(KEY_TAB));
    EXPECT_EQ(displayer.GetFocus(), a); // wraps around
    // Shift+Tab from a goes backward, wrapping to the last stop, c.
    displayer.ProcessEvent(KeyInput(KEY_TAB, MOD_SHIFT));
    EXPECT_EQ(displayer.GetFocus(), c);
}

TEST_F(DisplayerTest, TabWithoutTabStopsLeavesTheFocus) {
    GUIComponent* screen = Add(displayer, 0, 0, 640, 480, 1);
    GUIComponent* a = Add(*screen, 0, 0, 10, 10, 2);
    Add(*screen, 20, 0, 10, 10, 3);
    displayer.SetFocus(a);
    // Neither child is a tab stop, so Tab has nowhere to go.
    displayer.ProcessEvent(KeyInput(KEY_TAB));
    EXPECT_EQ(displayer.GetFocus(), a);
}

TEST_F(DisplayerTest, TabWithNothingFocusedStartsOnTheTopScreensFirstStop) {
    GUIComponent* covered = Add(displayer, 0, 0, 640, 480, 1);
    Add(*covered, 0, 0, 10, 10, 2, FLAG_TAB_STOP);
    // Added last, so it is the top screen. Its first child is not a stop, and the first stop sits
    // one level down in the panel.
    GUIComponent* top = Add(displayer, 0, 0, 640, 480, 3);
    Add(*top, 0, 0, 10, 10, 4);
    GUIComponent* panel = Add(*top, 0, 20, 100, 100, 5);
    GUIComponent* first = Add(*panel, 0, 0, 10, 10, 6, FLAG_TAB_STOP);
    Add(*panel, 20, 0, 10, 10, 7, FLAG_TAB_STOP);
    // The covered screen's stop is skipped even though it was added first.
    displayer.ProcessEvent(KeyInput(KEY_TAB));
    EXPECT_EQ(displayer.GetFocus(), first);

    // A top screen without stops takes none from the one it covers.
    displayer.SetFocus(nullptr);
    // Hiding the panel leaves the top screen with no visible stop.
    panel->SetVisible(false);
    EXPECT_FALSE(displayer.FocusFirstStop());
    EXPECT_EQ(displayer.GetFocus(), nullptr);
}

TEST_F(DisplayerTest, ArrowKeysFocusTheNearestComponentInThatDirection) {
    GUIComponent* screen = Add(displayer, 0, 0, 640, 480, 1);
    GUIComponent* start = Add(*screen, 100, 100, 20, 20, 2, FLAG_TAB_STOP);
    Add(*screen, 300, 100, 20, 20, 3, FLAG_TAB_STOP);
    // There are two stops to the right, at 150 and 300, and the nearer one is chosen.
    GUIComponent* near = Add(*screen, 150, 100, 20, 20, 4, FLAG_TAB_STOP);
    GUIComponent* below = Add(*screen, 100, 400, 20, 20, 5, FLAG_TAB_STOP);
    displayer.SetFocus(start);
    displayer.ProcessEvent(KeyInput(KEY_RIGHT));
    EXPECT_EQ(displayer.GetFocus(), near);
    displayer.SetFocus(below);
    displayer.ProcessEvent(KeyInput(KEY_RIGHT)); // nothing within 45 degrees to the right
    EXPECT_EQ(displayer.GetFocus(), below);
    // From below, start is straight up.
    displayer.ProcessEvent(KeyInput(KEY_UP));
    EXPECT_EQ(displayer.GetFocus(), start);
}

TEST_F(DisplayerTest, MultiLineTextBreaksAtBackslashN) {
    Testkit::RecordedFont font;
    Rect area{0, 0, 200, 100};
    renderer.ClearCalls();
    // The string holds a backslash followed by n, not a newline character.
    displayer.DrawText(&font, 10, 20, "one\\ntwo", 0x10, 0xFF000000u, &area);
    auto texts = renderer.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "one");
    EXPECT_EQ(texts[1].Text, "two");
    EXPECT_EQ(texts[1].Numbers[1] - texts[0].Numbers[1], font.LineHeight());
}

TEST_F(DisplayerTest, CentredSingleLineTextIsPlacedInTheMiddle) {
    Testkit::RecordedFont font;
    Rect area{0, 0, 100, 40};
    renderer.ClearCalls();
    displayer.DrawText(&font, 5, 7, "abcd", 15, 0xFF000000u, &area);
    auto texts = renderer.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    // The fake font measures "abcd" as 32 wide and 12 high, as these numbers imply: 5 + 34 = 39
    // and 7 + 14 = 21.
    EXPECT_EQ(texts[0].Numbers[0], 5 + (100 - 32) / 2);
    EXPECT_EQ(texts[0].Numbers[1], 7 + (40 - 12) / 2);
}

TEST_F(DisplayerTest, TheLowestVisibleScreenGivesTheBackdropEvenWhenOwnerDrawn) {
    // A screen hidden under the one on show (the editor under its test-play):
    // the picture of the one on show is drawn behind everything, once.
    Testkit::RecordedTexture under(640, 480, 0);
    Testkit::RecordedTexture shown(640, 480, 0);
    // Maps image names to the two fake textures so the drawn textures can be told apart.
    displayer.SetImageLookup([&](const std::string& name) -> Zandrel::XTexture* {
        return name == "Under" ? &under : name == "Shown" ? &shown : nullptr;
    });
    auto* hidden =
        static_cast<GUIScreen*>(displayer.Add(std::make_unique<GUIScreen>(0, 0, 640, 480, 1)));
    hidden->SetImage("Under");
    auto* top =
        static_cast<GUIScreen*>(displayer.Add(std::make_unique<GUIScreen>(0, 0, 640, 480, 2)));
    top->SetImage("Shown");
    top->ModifyFlags(FLAG_OWNER_DRAWN, 0);
    const auto texturesDrawn = [this] {
        std::vector<const Zandrel::XTexture*> drawn;
        for (const Call& call : DrawFrame()) {
            if (call.Texture != nullptr) {
                drawn.push_back(call.Texture);
            }
        }
        return drawn;
    };

    // With the lower screen hidden, the top one is the lowest visible screen, so only Shown
    // appears.
    hidden->SetVisible(false);
    EXPECT_EQ(displayer.BackdropScreen(), top);
    EXPECT_EQ(texturesDrawn(), std::vector<const Zandrel::XTexture*>{&shown});
    // Once the lower screen shows again, its Under picture replaces Shown entirely.
    hidden->SetVisible(true);
    EXPECT_EQ(displayer.BackdropScreen(), hidden);
    EXPECT_EQ(texturesDrawn(), std::vector<const Zandrel::XTexture*>{&under});
}

} // namespace
