/*
 * Tests the edit box, list box, combo box and hot tip through simulated input on the player
 * fixture's screen. Every expectation is read back from the widgets, from the recorded output
 * events, or from the draw calls the recording renderer captures in a frame. Edit cases assume
 * characters 8 pixels wide, which the pixel checks build on. List rows are 12 pixels high, so a
 * 120-pixel list shows 10 rows.
 */
#include "WidgetTestSupport.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIEdit.h"
#include "gui/GUIHottip.h"
#include "gui/GUIListBox.h"
#include "platform/Clipboard.h"

namespace {

using namespace GUI;

class EditTest : public GuiTest::PlayerFixture {
protected:
    // Focuses the new edit so that the keys and typing that follow go to it; a test that makes a
    // second edit redirects input this way.
    GUIEdit* MakeEdit(std::uint32_t style = 0) {
        GUIEdit* edit = Make<GUIEdit>(10, 10, 200, 20, style);
        displayer.SetFocus(edit);
        return edit;
    }
};

// Only a minus at the start and digits are kept: '-', '1', '2' and '3' are accepted, giving four
// change events, while the second '-' and the 'a' change nothing.
TEST_F(EditTest, IntegerStyleTakesOneLeadingMinusAndDigits) {
    GUIEdit* edit = MakeEdit(GUIEdit::STYLE_INTEGER);
    Type("-12-a3");
    EXPECT_EQ(edit->GetCaption(), "-123");
    EXPECT_EQ(recorder.Count(OET_EDIT_CHANGED, edit), 4);
}

// A fresh focused edit is made for each case, so no typed text carries over from one case to the
// next.
TEST_F(EditTest, NumberStylesFilterTypedCharacters) {
    struct Case {
        std::uint32_t style;
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {GUIEdit::STYLE_DECIMAL, "-1.5.2x", "-1.52"},
        {GUIEdit::STYLE_INTEGER | GUIEdit::STYLE_NO_MINUS, "-42", "42"},
        {GUIEdit::STYLE_UPPER, "abC", "ABC"},
        {GUIEdit::STYLE_LOWER, "AbC", "abc"},
        {GUIEdit::STYLE_READ_ONLY, "abc", ""},
    };
    for (const Case& c : cases) {
        GUIEdit* edit = MakeEdit(c.style);
        Type(c.typed);
        EXPECT_EQ(edit->GetCaption(), c.result) << c.typed;
    }
}

// Typing "d" is refused at three characters. Shift+Left selects the "c", and the typed "x"
// replaces it, so the limit does not block a replacement.
TEST_F(EditTest, MaxCharactersRefusesMoreUnlessTextIsSelected) {
    GUIEdit* edit = MakeEdit();
    edit->SetMaxCharacters(3);
    Type("abcd");
    EXPECT_EQ(edit->GetCaption(), "abc");
    KeyDown(KEY_LEFT, MOD_SHIFT);
    Type("x");
    EXPECT_EQ(edit->GetCaption(), "abx");
}

// Shift+Home selects "99", and the pasted text is cut down to its digits "123", which replace the
// selection.
TEST_F(EditTest, PasteKeepsOnlyAllowedCharactersAndReplacesTheSelection) {
    GUIEdit* edit = MakeEdit();
    edit->SetAllowedCharacters("0123456789");
    Type("99");
    KeyDown(KEY_HOME, MOD_SHIFT);
    ASSERT_TRUE(Platform::Clipboard::SetText("a1b2c3"));
    KeyDown(KEY_V, MOD_CONTROL);
    EXPECT_EQ(edit->GetCaption(), "123");
}

// Two Shift+Left select "lo"; the cut leaves "hel". Backspace then gives "he", and Delete at the
// start leaves "e".
TEST_F(EditTest, CutCopiesTheSelectionAndRemovesIt) {
    GUIEdit* edit = MakeEdit();
    Type("hello");
    KeyDown(KEY_LEFT, MOD_SHIFT);
    KeyDown(KEY_LEFT, MOD_SHIFT);
    std::string selected;
    edit->GetSelectedText(selected);
    EXPECT_EQ(selected, "lo");
    KeyDown(KEY_X, MOD_CONTROL);
    EXPECT_EQ(edit->GetCaption(), "hel");
    EXPECT_EQ(Platform::Clipboard::Text(), "lo");
    KeyDown(KEY_BACKSPACE);
    KeyDown(KEY_HOME);
    KeyDown(KEY_DELETE);
    EXPECT_EQ(edit->GetCaption(), "e");
}

// Without Num Lock the pad's decimal key deletes like Delete. With Num Lock the pad's keys leave
// both text and cursor alone here, so pad 6 does not act as Right.
TEST_F(EditTest, DeleteKeysRemoveTheCharacterAfterTheCursorButNotTheTypingPad) {
    struct Case {
        int key;
        int modifiers;
        const char* result;
    };
    const Case cases[] = {
        {KEY_DELETE, 0, "bc"},
        {KEY_DELETE, MOD_NUM_LOCK, "bc"},
        {KEY_NUMPAD_DECIMAL, 0, "bc"},             // the pad's Delete
        {KEY_NUMPAD_DECIMAL, MOD_NUM_LOCK, "abc"}, // the pad's point: a character
        {KEY_NUMPAD6, MOD_NUM_LOCK, "abc"},
    };
    for (const Case& c : cases) {
        GUIEdit* edit = MakeEdit();
        Type("abc");
        KeyDown(KEY_HOME);
        KeyDown(c.key, c.modifiers);
        EXPECT_EQ(edit->GetCaption(), c.result) << c.key << " " << c.modifiers;
        EXPECT_EQ(edit->CursorColumn(), 0) << c.key << " " << c.modifiers;
    }
}

// The edit is redrawn with the alignments the test calls left, right and centred. The text's x
// moves by the free space and by half of it, while the cursor stays 32 pixels (four characters of
// 8) after the text's start.
TEST_F(EditTest, LinesAndTheCursorFollowTheTextAlignment) {
    GUIEdit* edit = MakeEdit();
    Type("abcd"); // 32 pixels, cursor at the end
    auto drawn = [&](std::int32_t alignment) {
        edit->SetTextAlignment(alignment);
        DrawFrame();
        auto texts = renderer.CallsNamed("DrawText");
        EXPECT_EQ(texts.size(), 1u);
        double cursor = -1; // the cursor is the box two pixels wide
        for (const Testkit::Call& box : renderer.CallsNamed("DrawBox")) {
            if (box.Numbers[2] == 2) {
                cursor = box.Numbers[0];
            }
        }
        return std::pair<double, double>{texts.empty() ? -1 : texts[0].Numbers[0], cursor};
    };
    const auto left = drawn(13);
    const auto right = drawn(14);
    const auto centred = drawn(15);
    const double free = right.first - left.first;
    EXPECT_GT(free, 0);
    EXPECT_EQ(centred.first - left.first, free / 2);
    // The cursor stays after the last character.
    EXPECT_EQ(left.second - left.first, 32);
    EXPECT_EQ(right.second - right.first, 32);
    EXPECT_EQ(centred.second - centred.first, 32);
}

// "level303" is 64 pixels wide, more than the 30 and 50 pixel boxes, so the edit has to scroll.
// After each character, the drawn text must be the end of what was typed and the cursor must stay
// inside the box.
TEST_F(EditTest, TypedTextAndTheCursorStayInSightInBoxesOfAnyWidth) {
    // The narrow ones are like the editor's level name field.
    for (const int width : {30, 50, 200}) {
        SCOPED_TRACE(width);
        // Each width starts on a fresh screen, so edits from earlier widths neither take focus nor
        // draw.
        displayer.RemoveAll();
        screen =
            static_cast<GUIScreen*>(displayer.Add(std::make_unique<GUIScreen>(0, 0, 640, 480, 1)));
        GUIEdit* edit = Make<GUIEdit>(10, 10, width, 20);
        edit->SetEdge(EDGE_SUNKEN, 0);
        displayer.SetFocus(edit);
        std::string typed;
        for (const char c : std::string("level303")) {
            typed += c;
            Type(std::string(1, c));
            DrawFrame();
            std::string shown;
            for (const Testkit::Call& text : renderer.CallsNamed("DrawText")) {
                shown += text.Text;
            }
            // At least the last character typed, and the text up to it.
            ASSERT_FALSE(shown.empty()) << typed;
            EXPECT_EQ(typed.substr(typed.size() - shown.size()), shown);
            double cursor = -1;
            for (const Testkit::Call& box : renderer.CallsNamed("DrawBox")) {
                if (box.Numbers[2] == 2) {
                    cursor = box.Numbers[0];
                }
            }
            EXPECT_GE(cursor, 10) << typed;
            EXPECT_LE(cursor + 2, 10 + width) << typed;
        }
    }
}

// A frame with the selection draws one more box than a frame after typing has replaced it, which
// is how the test tells the selection is drawn.
TEST_F(EditTest, ControlASelectsEverythingAndTypingReplacesIt) {
    GUIEdit* edit = MakeEdit();
    Type("level1");
    KeyDown(KEY_A); // without Control: nothing
    EXPECT_FALSE(edit->HasSelection());
    KeyDown(KEY_A, MOD_CONTROL);
    std::string selected;
    edit->GetSelectedText(selected);
    EXPECT_EQ(selected, "level1");
    // The selection is drawn behind its text.
    const auto boxes = [&] {
        DrawFrame();
        return renderer.CallsNamed("DrawBox").size();
    };
    const std::size_t withSelection = boxes();
    Type("2");
    EXPECT_EQ(edit->GetCaption(), "2");
    EXPECT_LT(boxes(), withSelection);
}

TEST_F(EditTest, EnterRaisesEditEnterOrSplitsALine) {
    GUIEdit* single = MakeEdit(GUIEdit::STYLE_ENTER_EVENT);
    Type("ab");
    KeyDown(KEY_ENTER);
    EXPECT_EQ(recorder.Count(OET_EDIT_ENTER, single), 1);
    GUIEdit* multi = MakeEdit(GUIEdit::STYLE_MULTILINE);
    multi->SetSize(200, 100);
    Type("abcd");
    KeyDown(KEY_LEFT);
    KeyDown(KEY_LEFT);
    KeyDown(KEY_ENTER);
    EXPECT_EQ(multi->GetCaption(), "ab\r\ncd");
    KeyDown(KEY_UP);
    EXPECT_EQ(multi->CursorLine(), 0);
}

// A press and drag over the text select from "a" to the end of "c". Releasing the button must free
// the mouse capture.
TEST_F(EditTest, DraggingTheMouseSelectsCharacters) {
    GUIEdit* edit = MakeEdit();
    edit->SetCaption("abcdef"); // 8 pixels a character, client starts at x 10
    MoveTo(12, 15);
    MoveTo(12, 15, 1);
    MoveTo(37, 15, 1); // right half of "c": after it
    MoveTo(37, 15);
    std::string selected;
    edit->GetSelectedText(selected);
    EXPECT_EQ(selected, "abc");
    EXPECT_EQ(displayer.Capture(), nullptr);
}

// After "ab" the cursor stands at 16, two characters of 8 pixels, and is 12 pixels high. It is
// hidden after 0.6 s of updates and shown again after 0.5 s more; without focus it is not drawn at
// all.
TEST_F(EditTest, TheCursorBlinksAndShowsOnlyWhileFocused) {
    GUIEdit* edit = MakeEdit();
    Type("ab");
    Rect r;
    ASSERT_TRUE(edit->GetCursorRect(r));
    EXPECT_EQ(r.Left, 16);
    EXPECT_EQ(r.Bottom - r.Top, 12);
    edit->Update(0.6f);
    EXPECT_FALSE(edit->GetCursorRect(r));
    edit->Update(0.5f);
    EXPECT_TRUE(edit->GetCursorRect(r));
    displayer.SetFocus(nullptr);
    EXPECT_FALSE(edit->GetCursorRect(r));
}

class ListBoxTest : public GuiTest::PlayerFixture {
protected:
    // Item i carries the data 100 + i, so the data tells which item an event refers to.
    GUIListBox* MakeList(int count, std::uint32_t style = GUIListBox::STYLE_CLICK_SELECTS) {
        GUIListBox* list = Make<GUIListBox>(0, 0, 100, 120, style);
        for (int i = 0; i < count; ++i) {
            list->AddItem("item" + std::to_string(i), 100 + i);
        }
        return list;
    }
};

// The 120-pixel list shows 10 rows. Page Down from item 0 goes to 10. End selects 29 and scrolls
// so it is the last row shown, with 20 at the top (29 - 10 + 1). Page Down at the end stays on 29,
// and the last selection event carries item 0's data, 100.
TEST_F(ListBoxTest, PageDownMovesByTheVisibleRows) {
    GUIListBox* list = MakeList(30);
    EXPECT_EQ(list->VisibleRows(), 10);
    list->Select(0);
    displayer.SetFocus(list);
    KeyDown(KEY_PAGE_DOWN);
    EXPECT_EQ(list->GetSelected(), 10);
    KeyDown(KEY_END);
    EXPECT_EQ(list->GetSelected(), 29);
    EXPECT_EQ(list->FirstVisible(), 20);
    KeyDown(KEY_PAGE_DOWN);
    EXPECT_EQ(list->GetSelected(), 29);
    KeyDown(KEY_HOME);
    EXPECT_EQ(list->GetSelected(), 0);
    auto selected = recorder.Of(OET_LIST_SELECTED);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back().Param2, 100);
}

// y 30 falls in row 2 (30 / 12). A second click 200 ms later counts as a double click. At y 100
// there is no row among the five items (0 to 60), so the click clears the selection.
TEST_F(ListBoxTest, ClicksSelectHoverIsReportedAndASecondClickIsADoubleClick) {
    GUIListBox* list = MakeList(5);
    MoveTo(10, 30);
    auto hover = recorder.Of(OET_LIST_HOVER);
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(hover[0].Param1, 2);
    Click(10, 30);
    EXPECT_EQ(list->GetSelected(), 2);
    clock->ms += 200;
    Click(10, 30);
    EXPECT_EQ(recorder.Count(OET_LIST_DOUBLE_CLICKED, list), 1);
    Click(10, 100); // beside the items
    EXPECT_EQ(list->GetSelected(), -1);
    MoveTo(300, 300);
    EXPECT_EQ(list->Hovered(), -1);
}

// Indexes outside the list give "" or 0, and an unknown text gives -1. Data 101 belongs to item 1.
// Setting the text of item 7 adds no items.
TEST_F(ListBoxTest, QueriesBeyondTheItemsGiveEmptyAnswers) {
    GUIListBox* list = MakeList(2);
    EXPECT_EQ(list->GetItemText(5), "");
    EXPECT_EQ(list->GetItemData(-1), 0);
    EXPECT_EQ(list->FindItem("nothing"), -1);
    EXPECT_EQ(list->FindItemData(101), 1);
    list->SetItemText(7, "x");
    EXPECT_EQ(list->ItemCount(), 2);
}

class ComboBoxTest : public GuiTest::PlayerFixture {};

// The list opens under the combo at 10 + 20 = 30, on the displayer, and takes focus. Four rows of
// 12 plus a one-pixel edge on both sides give 50. The click at offset 29 falls in row 2, whose
// data is 20. Closing detaches the list and gives focus back to the combo, and the wheel then
// steps through the items, stopping at the last.
TEST_F(ComboBoxTest, ChoosingFromTheListSelectsAndCloses) {
    GUIComboBox* combo = Make<GUIComboBox>(10, 10, 120, 20, 5);
    for (int i = 0; i < 4; ++i) {
        combo->AddItem("c" + std::to_string(i), i * 10);
    }
    Click(125, 15); // the "V" button
    ASSERT_TRUE(combo->IsOpen());
    GUIListBox* list = combo->List();
    EXPECT_EQ(list->Parent(), &displayer);
    EXPECT_EQ(list->Y(), 30);
    // Every item shows, inside a one-pixel edge.
    EXPECT_EQ(list->Height(), 50);
    EXPECT_EQ(list->VisibleRows(), 4);
    EXPECT_EQ(displayer.GetFocus(), list);
    Click(20, 30 + 12 * 2 + 5);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetSelected(), 2);
    EXPECT_EQ(combo->Edit()->GetCaption(), "c2");
    auto chosen = recorder.Of(OET_COMBO_SELECTED);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].Param2, 20);
    EXPECT_EQ(list->Parent(), nullptr);
    EXPECT_EQ(displayer.GetFocus(), combo);
    Wheel(50, 15, true);
    EXPECT_EQ(combo->GetSelected(), 3);
    Wheel(50, 15, true); // no item after the last
    EXPECT_EQ(combo->GetSelected(), 3);
}

// The list opens at 440, which leaves 40 pixels on a 480 screen. Three rows of 12 plus the two
// edge pixels fit in 38; a fourth row would not.
TEST_F(ComboBoxTest, AListNearTheBottomIsShortenedToWholeItems) {
    GUIComboBox* combo = Make<GUIComboBox>(10, 420, 120, 20, 5);
    for (int i = 0; i < 10; ++i) {
        combo->AddItem("c" + std::to_string(i));
    }
    combo->Open();
    ASSERT_TRUE(combo->IsOpen());
    EXPECT_EQ(combo->List()->Y(), 440);
    // 40 pixels left: three items and the edge.
    EXPECT_EQ(combo->List()->Height(), 38);
    EXPECT_EQ(combo->List()->VisibleRows(), 3);
}

TEST_F(ComboBoxTest, FocusGoingOutsideClosesTheList) {
    GUIComboBox* combo = Make<GUIComboBox>(10, 10, 120, 20, 5);
    GUIComponent* other = Make<GUIComponent>(300, 300, 20, 20, 6);
    combo->AddItem("a");
    combo->Open();
    ASSERT_TRUE(combo->IsOpen());
    displayer.SetFocus(other);
    EXPECT_FALSE(combo->IsOpen());
}

class HottipTest : public GuiTest::PlayerFixture {
protected:
    HottipTest() {
        target = Make<GUIComponent>(200, 200, 60, 20, 3);
        tip = Make<GUIHottip>();
        tip->SetCaption("Place a block");
        tip->Attach(target);
    }
    // Updates and then displays, so one frame drives the tip through both passes.
    void Frame(float seconds) {
        displayer.UpdateAll(seconds);
        displayer.Display();
    }
    GUIComponent* target = nullptr;
    GUIHottip* tip = nullptr;
};

// Pointing at the target arms the tip. "Place a block" has 13 characters of 8 pixels plus 4, and
// the tip stands 2 pixels above its target, centred on it. Leaving the target both hides and
// disarms it.
TEST_F(HottipTest, ShowsAfterHalfASecondOverItsTargetAndHidesOnLeaving) {
    MoveTo(210, 210);
    ASSERT_TRUE(tip->IsArmed());
    Frame(0.12f); // both passes count: 240 ms
    EXPECT_FALSE(tip->IsVisible());
    Frame(0.13f); // 500 ms
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_EQ(tip->Parent(), &displayer);
    EXPECT_EQ(tip->Width(), 8 * 13 + 4);
    EXPECT_EQ(tip->Y(), 200 - tip->Height() - 2);
    EXPECT_EQ(tip->X(), 200 + (60 - tip->Width()) / 2);
    MoveTo(100, 100);
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_FALSE(tip->IsArmed());
}

// Near the top the tip overlaps its target. The click below the tip's top edge must reach the
// target, and a short frame after it must not hide the tip.
TEST_F(HottipTest, AShownTipTakesNoClicksAndGoesWithItsTargetOrScreen) {
    // At the top of the screen the tip cannot stand above its target and
    // covers it; pointing and clicking there still reach the target.
    GUIComponent* top = Make<GUIComponent>(200, 3, 60, 22, 5);
    GUIHottip* topTip = Make<GUIHottip>();
    topTip->SetCaption("Level");
    topTip->Attach(top);
    MoveTo(210, 24);
    Frame(0.3f);
    ASSERT_TRUE(topTip->IsVisible());
    ASSERT_LT(topTip->Y() + 1, 25);
    Click(210, topTip->Y() + 1);
    EXPECT_EQ(recorder.Count(OET_LBUTTON_UP, top), 1);
    Frame(0.02f);
    EXPECT_TRUE(topTip->IsVisible());
    MoveTo(100, 100);
    EXPECT_FALSE(topTip->IsVisible());

    const auto show = [&] {
        MoveTo(100, 100);
        MoveTo(210, 210);
        Frame(0.3f);
        ASSERT_TRUE(tip->IsVisible());
    };
    // A leave that never arrives.
    show();
    // The target's mouse-over flag is changed directly, with no leave event, and the next frame
    // must notice and hide the tip.
    target->ModifyFlags(0, FLAG_MOUSE_OVER);
    Frame(0.02f);
    EXPECT_FALSE(tip->IsVisible());

    // The screen taken away while the tip shows from the top.
    show();
    ASSERT_EQ(tip->Parent(), &displayer);
    // The screen comes off the displayer while its target's tip is shown there. The next frame
    // must hide the tip, and the screen is put back so the fixture still finds it.
    std::unique_ptr<Component> gone = displayer.Remove(screen);
    Frame(0.02f);
    EXPECT_FALSE(tip->IsVisible());
    displayer.Add(std::move(gone));
}

// The target is deleted while the pointer is over it, so the tip has been armed; it must detach
// and never show, even a full second later.
TEST_F(HottipTest, DeletingTheTargetDetachesTheTip) {
    MoveTo(210, 210);
    screen->Delete(target);
    EXPECT_EQ(tip->Target(), nullptr);
    Frame(1.0f);
    EXPECT_FALSE(tip->IsVisible());
}

} // namespace
