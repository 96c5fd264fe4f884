/*
 * Drives buttons, sliders, scroll bars and labels through the player fixture's simulated mouse,
 * keys and clock. It checks the output events they raise, their state and what they draw. Each
 * fixture builds its widgets with Make and reads raised events back from the recorder, whose list
 * a test may clear to start a fresh sequence.
 */
#include "WidgetTestSupport.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIScrollBar.h"
#include "gui/GUISlider.h"

namespace {

using namespace GUI;

class ButtonTest : public GuiTest::PlayerFixture {
protected:
    // An 80 x 30 button at (100, 100) with ID 7, so clicks at (120, 110) land inside it.
    ButtonTest() { button = Make<GUIButton>(100, 100, 80, 30, "Go!", 7); }
    std::vector<std::int32_t> ButtonEvents() const {
        std::vector<std::int32_t> out;
        for (auto t : recorder.Types()) {
            // Filters by the range OET_BUTTON_PUSHED to OET_BUTTON_UP, which relies on the button
            // event types being numbered together inside it.
            if (t >= OET_BUTTON_PUSHED && t <= OET_BUTTON_UP) {
                out.push_back(t);
            }
        }
        return out;
    }
    GUIButton* button = nullptr;
};

TEST_F(ButtonTest, AClickRaisesDownThenPushed) {
    Click(120, 110);
    EXPECT_EQ(ButtonEvents(), (std::vector<std::int32_t>{OET_BUTTON_DOWN, OET_BUTTON_PUSHED}));
    EXPECT_EQ(recorder.Of(OET_BUTTON_PUSHED)[0].ID, 7);
    EXPECT_FALSE(button->IsPushed());
    // After the release the button no longer holds the mouse capture.
    EXPECT_EQ(displayer.Capture(), nullptr);
}

TEST_F(ButtonTest, PressMoveOffReleaseIsNoClickAndComingBackPushesAgain) {
    MoveTo(120, 110);
    // The third argument is the held button state. The button is pressed inside, dragged off to
    // (300, 300) and released there, which must give UP instead of PUSHED.
    MoveTo(120, 110, 1);
    MoveTo(300, 300, 1);
    EXPECT_FALSE(button->IsPushed());
    MoveTo(300, 300);
    EXPECT_EQ(ButtonEvents(), (std::vector<std::int32_t>{OET_BUTTON_DOWN, OET_BUTTON_UP}));

    recorder.events.clear();
    MoveTo(120, 110);
    MoveTo(120, 110, 1);
    MoveTo(300, 300, 1);
    // Coming back while still held pushes the button again, so the release now counts as a click.
    MoveTo(125, 115, 1);
    EXPECT_TRUE(button->IsPushed());
    MoveTo(125, 115);
    EXPECT_EQ(ButtonEvents(), (std::vector<std::int32_t>{OET_BUTTON_DOWN, OET_BUTTON_UP,
                                                         OET_BUTTON_DOWN, OET_BUTTON_PUSHED}));
}

TEST_F(ButtonTest, EnterClicksAtOnceAndSpaceOnRelease) {
    displayer.SetFocus(button);
    KeyDown(KEY_ENTER);
    EXPECT_EQ(recorder.Count(OET_BUTTON_PUSHED), 1);
    recorder.events.clear();
    KeyDown(KEY_SPACE);
    EXPECT_EQ(ButtonEvents(), (std::vector<std::int32_t>{OET_BUTTON_DOWN}));
    EXPECT_TRUE(button->IsPushed());
    KeyUp(KEY_SPACE);
    EXPECT_EQ(ButtonEvents(), (std::vector<std::int32_t>{OET_BUTTON_DOWN, OET_BUTTON_PUSHED}));
    EXPECT_FALSE(button->IsPushed());
}

TEST_F(ButtonTest, ADisabledButtonDrawsItsDisabledSectionAndGreyCaption) {
    Testkit::RecordedTexture texture(64, 64, 7);
    Zandrel::tImageSection normal, disabled;
    normal.Texture = disabled.Texture = &texture;
    normal.Width = disabled.Width = 80;
    normal.Height = disabled.Height = 30;
    // Both faces share a texture, and only the disabled one starts at row 30, which identifies it
    // among the recorded draw calls.
    disabled.Y = 30;
    button->SetCustomSection(10, normal);
    button->SetCustomSection(16, disabled);
    button->Enable(false);
    // A disabled button must ignore the click entirely.
    Click(120, 110);
    EXPECT_EQ(recorder.Count(OET_BUTTON_PUSHED), 0);
    auto calls = DrawFrame();
    bool sawDisabled = false;
    for (const auto& c : calls) {
        if (c.Name == "DrawSection" && c.Texture == &texture) {
            EXPECT_EQ(c.Numbers[3], 30); // the disabled face's Y
            sawDisabled = true;
        }
    }
    EXPECT_TRUE(sawDisabled);
    auto texts = renderer.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Go!");
    EXPECT_EQ(std::uint32_t(texts[0].Numbers[2]), button->Colour(17));
}

TEST_F(ButtonTest, DeletingTheButtonFromItsPushedHandlerIsSafe) {
    struct Closer {
        // The handler deletes the very button that is raising the event.
        void OnPushed(const OutputEvent& e) { e.Raiser->Parent()->Delete(e.Raiser); }
    } closer;
    button->AddHandler(OET_BUTTON_PUSHED, OutputHandler::Bind<&Closer::OnPushed>(&closer));
    Click(120, 110);
    EXPECT_TRUE(button->IsDeleted());
    // The deleted button is only removed from the screen by the next update.
    displayer.UpdateAll(0.02f);
    EXPECT_EQ(screen->ChildCount(), 0u);
    MoveTo(120, 110, 1); // nothing left to hit
    EXPECT_EQ(recorder.Count(OET_BUTTON_PUSHED), 1);
}

class SliderTest : public GuiTest::PlayerFixture {};

TEST_F(SliderTest, ValueAndThumbFollowEachOtherWithIntegerArithmetic) {
    GUISlider* slider = Make<GUISlider>(10, 10, 20, 100);
    slider->SetRange(10, 20);
    struct Case {
        bool byValue;
        int input;
        int value;
        int thumb;
    };
    // Thumb travel is 80 pixels (100 high minus the 20 pixel thumb) for values 0 to 10. Value 5
    // gives 5 * 80 / 10 = 40, and thumb 79 gives 79 * 10 / 80 = 9 after truncation. Out-of-range
    // inputs clamp to 0 or 10.
    const Case cases[] = {
        {true, 5, 5, 40},   {false, 79, 9, 79}, {false, 80, 10, 80},
        {true, 99, 10, 80}, {true, -4, 0, 0},   {false, 200, 10, 80},
    };
    for (const Case& c : cases) {
        if (c.byValue) {
            slider->SetValue(c.input);
        } else {
            slider->SetThumbPos(c.input);
        }
        EXPECT_EQ(slider->GetValue(), c.value) << c.input;
        EXPECT_EQ(slider->ThumbPos(), c.thumb) << c.input;
    }
}

TEST_F(SliderTest, DraggingTheThumbChangesTheValueAndReleasing) {
    GUISlider* slider = Make<GUISlider>(10, 10, 20, 100);
    slider->SetRange(10, 20);
    MoveTo(15, 15);
    MoveTo(15, 15, 1); // on the thumb at 0..20, 5 pixels in
    EXPECT_EQ(displayer.Capture(), slider);
    // The thumb keeps the 5 pixel grab offset: 94 - 10 - 5 = 79.
    MoveTo(15, 94, 1); // thumb at 79
    EXPECT_EQ(slider->GetValue(), 9);
    MoveTo(15, 95, 1);
    EXPECT_EQ(slider->GetValue(), 10);
    MoveTo(15, 95);
    EXPECT_EQ(displayer.Capture(), nullptr);
    auto changes = recorder.Of(OET_SLIDER_CHANGED);
    // There are two changes, to 9 and then to 10, and the release itself raises none.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].Param1, 10);
}

TEST_F(SliderTest, AClickBesideTheThumbStepsAPage) {
    GUISlider* slider = Make<GUISlider>(10, 10, 20, 100);
    slider->SetRange(100, 20); // page step 10
    // A click below the thumb steps up a page to 10, and a click above it at y 12 steps back to 0.
    Click(15, 90);
    EXPECT_EQ(slider->GetValue(), 10);
    Click(15, 12);
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(SliderTest, ScrollBarThumbLengthFollowsTheVisibleArea) {
    GUIScrollBar* bar = Make<GUIScrollBar>(0, 0, 20, 200);
    ASSERT_EQ(bar->Slider()->Height(), 160);
    bar->SetRange(0, 100, 20);
    // 26 matches 160 * 20 / (100 + 20) truncated, the visible 20 out of the range plus the visible
    // span.
    EXPECT_EQ(bar->Slider()->GetSliderLength(), 26);
}

TEST_F(SliderTest, ScrollBarArrowsKeysAndWheelMoveThePosition) {
    GUIScrollBar* bar = Make<GUIScrollBar>(0, 0, 20, 200);
    bar->SetRange(0, 100, 20);
    Click(10, 190); // the down button
    EXPECT_EQ(bar->GetValue(), 1);
    auto changed = recorder.Of(OET_SCROLLBAR_CHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Param1, 1);
    // A wheel-down over the bar moves 3 steps, from 1 to 4. Page Down then moves 10, and End and
    // Home jump to the range ends.
    Wheel(10, 100, true);
    EXPECT_EQ(bar->GetValue(), 4);
    displayer.SetFocus(bar);
    KeyDown(KEY_PAGE_DOWN);
    EXPECT_EQ(bar->GetValue(), 14);
    KeyDown(KEY_END);
    EXPECT_EQ(bar->GetValue(), 100);
    KeyDown(KEY_HOME);
    EXPECT_EQ(bar->GetValue(), 0);
}

TEST_F(SliderTest, AReversedScrollBarStepsTowardItsMaximum) {
    GUIScrollBar* bar = Make<GUIScrollBar>(0, 0, 20, 200);
    // Minimum is 100 and maximum is 0, and Down still moves one step toward the maximum, from 50
    // to 49.
    bar->SetRange(100, 0, 20);
    bar->SetValue(50);
    EXPECT_EQ(bar->GetValue(), 50);
    displayer.SetFocus(bar);
    KeyDown(KEY_DOWN);
    EXPECT_EQ(bar->GetValue(), 49);
}

class LabelTest : public GuiTest::PlayerFixture {};

TEST_F(LabelTest, TwoClicksWithinTheDoubleClickTimeGiveOneDoubleClick) {
    GUILabel* label = Make<GUILabel>(0, 0, 100, 20, "Title");
    // Moving the clock 2 s past creation keeps the first click from pairing with the creation
    // time.
    clock->ms += 2000;
    Click(10, 10);
    EXPECT_EQ(recorder.Count(OET_LABEL_DOUBLE_CLICKED, label), 0);
    clock->ms += 300;
    Click(10, 10);
    EXPECT_EQ(recorder.Count(OET_LABEL_DOUBLE_CLICKED, label), 1);
    // 600 ms after the second click is too late for another double click.
    clock->ms += 600;
    Click(10, 10);
    EXPECT_EQ(recorder.Count(OET_LABEL_DOUBLE_CLICKED, label), 1);
    EXPECT_EQ(displayer.GetFocus(), nullptr); // clicks do not take the focus
}

TEST_F(LabelTest, AClickRightAfterCreationCountsAsTheSecond) {
    GUILabel* label = Make<GUILabel>(0, 0, 100, 20, "Title");
    // Creation counts as a first click, so one click 100 ms later is already a double click.
    clock->ms += 100;
    Click(10, 10);
    EXPECT_EQ(recorder.Count(OET_LABEL_DOUBLE_CLICKED, label), 1);
}

TEST_F(LabelTest, DrawsItsCaptionInsideTheMargins) {
    GUILabel* label = Make<GUILabel>(10, 20, 100, 20, "Hi", 0);
    label->margins = Rect{4, 3, 0, 0};
    DrawFrame();
    auto texts = renderer.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    // The label origin (10, 20) plus the left and top margins of 4 and 3.
    EXPECT_EQ(texts[0].Numbers[0], 14);
    EXPECT_EQ(texts[0].Numbers[1], 23);
    EXPECT_EQ(std::uint32_t(texts[0].Numbers[2]), label->Colour(8));
}

} // namespace
