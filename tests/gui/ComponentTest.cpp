/*
 * Tests the component tree on its own: adding and removing children, which child a mouse event
 * reaches, deferred deletion, dragging, modality, focus, lookup by ID, mouse enter and leave
 * notices, posted close requests and inherited enabling. A recorder listening on the fixture's
 * root container collects raised events. AddBox adds a plain component with optional flags to any
 * container. Mouse builds a component event with a position and an optional button state, which
 * tests feed into ProcessEvent on the root or on a single component.
 */
#include "gui/Component.h"

#include "GuiTestSupport.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using namespace GUI;
using GuiTest::Mouse;

class ComponentTreeTest : public ::testing::Test {
protected:
    ComponentTreeTest() { root.AddListener(&recorder); }
    ~ComponentTreeTest() override { root.RemoveListener(&recorder); }

    Component* AddBox(ComponentContainer& parent, int x, int y, int w, int h, int id,
                      std::uint32_t flags = 0) {
        Component* c = parent.Add(std::make_unique<Component>(x, y, w, h, id));
        if (flags != 0) {
            c->ModifyFlags(flags, 0);
        }
        return c;
    }

    ComponentContainer root;
    GuiTest::Recorder recorder;
};

TEST_F(ComponentTreeTest, AddingAComponentThatHasAParentIsRefusedAndChangesNeitherTree) {
    ComponentContainer other;
    // The child already belongs to other, so handing it to root must be refused.
    Component* child = AddBox(other, 0, 0, 10, 10, 1);
    // Captures debug output for the message check below.
    NRV::DebugCapture capture;
    EXPECT_EQ(root.Add(std::unique_ptr<Component>(child)), nullptr);
    EXPECT_TRUE(capture.Contains("Component already has parent!"));
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(other.Child(0), child);
    EXPECT_EQ(child->Parent(), &other);
}

TEST_F(ComponentTreeTest, AddSetsLogicalParentAndKeepsTheFirstOwner) {
    Component* panel = AddBox(root, 0, 0, 100, 100, 1);
    Component* child = AddBox(*panel, 0, 0, 10, 10, 2);
    EXPECT_EQ(child->LogicalParent(), panel);
    EXPECT_EQ(child->Owner(), panel);
    // Remove hands back ownership and clears the parent.
    std::unique_ptr<Component> taken = panel->Remove(child);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Parent(), nullptr);
    Component* again = root.Add(std::move(taken));
    // Owner keeps the first parent after the move. Only the logical parent follows the tree, and
    // at the root container it is null.
    EXPECT_EQ(again->Owner(), panel);
    EXPECT_EQ(again->LogicalParent(), nullptr);
}

TEST_F(ComponentTreeTest, TheChildAddedLastReceivesAClickOnTheOverlap) {
    Component* below = AddBox(root, 0, 0, 50, 50, 1);
    Component* above = AddBox(root, 20, 20, 50, 50, 2);
    // (30, 30) lies in both boxes, and the later one is hit at 30 - 20 = 10 on each axis in its
    // own coordinates. The press also focuses it.
    root.ProcessEvent(Mouse(CET_LBUTTON_DOWN, 30, 30, 1));
    EXPECT_EQ(recorder.Count(OET_LBUTTON_DOWN, above), 1);
    EXPECT_EQ(recorder.Count(OET_LBUTTON_DOWN, below), 0);
    auto down = recorder.Of(OET_LBUTTON_DOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].Param1, 10);
    EXPECT_EQ(down[0].Param2, 10);
    EXPECT_EQ(root.GetFocus(), above);
}

class SelfDeleter {
public:
    void OnPushed(const OutputEvent& event) {
        // Deletes the component that is raising the event, from inside its own handler.
        event.Raiser->Parent()->Delete(event.Raiser);
        if (addAfterwards != nullptr) {
            addAfterwards->Add(std::make_unique<Component>(0, 0, 5, 5, 99));
        }
    }
    ComponentContainer* addAfterwards = nullptr;
};

TEST_F(ComponentTreeTest, DeletingFromInsideItsOwnHandlerWaitsForTheNextAdd) {
    Component* button = AddBox(root, 0, 0, 50, 50, 7);
    SelfDeleter deleter;
    deleter.addAfterwards = &root; // an Add inside the handler must not destroy it yet
    button->AddHandler(OET_LBUTTON_DOWN, OutputHandler::Bind<&SelfDeleter::OnPushed>(&deleter));
    root.ProcessEvent(Mouse(CET_LBUTTON_DOWN, 5, 5, 1));
    EXPECT_TRUE(button->IsDeleted());
    EXPECT_EQ(recorder.Count(OET_DELETING, button), 0); // deleting goes to its own listeners
    EXPECT_EQ(root.PendingDeletionCount(), 1u);
    // Lookup by ID already skips it.
    EXPECT_EQ(root.GetComponent(7), nullptr);
    EXPECT_EQ(root.Child(0), button);              // still in memory
    EXPECT_EQ(root.ChildAt(Point{5, 5}), nullptr); // but no longer hit
    // An Add outside the handler flushes the pending deletion, leaving two children: 99 from the
    // handler and 100.
    root.Add(std::make_unique<Component>(0, 0, 5, 5, 100));
    EXPECT_EQ(root.PendingDeletionCount(), 0u);
    EXPECT_EQ(root.ChildCount(), 2u);
}

TEST_F(ComponentTreeTest, DraggingTheTitleAreaOfAMovableComponentMovesItUntilRelease) {
    Component* window = AddBox(root, 100, 100, 80, 60, 1, FLAG_MOVABLE);
    window->SetEdge(EDGE_RAISED, 0); // client area starts 2 pixels in
    // (101, 101) with the button held is inside the 2 pixel edge, above the client area, which
    // starts the move.
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 101, 101, 1));
    EXPECT_EQ(root.MovedComponent(), window);
    // The mouse moved by (10, 5), and the window moves by the same amount.
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 111, 106, 1));
    EXPECT_EQ(window->X(), 110);
    EXPECT_EQ(window->Y(), 105);
    // Releasing ends the move and clears the pushed flag, so later moves leave the window in
    // place.
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 111, 106, 0));
    EXPECT_EQ(root.MovedComponent(), nullptr);
    EXPECT_EQ(window->Flags() & FLAG_PUSHED, 0u);
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 150, 150, 0));
    EXPECT_EQ(window->X(), 110);
}

TEST_F(ComponentTreeTest, APushedComponentHoldsBackOnlyTheLeftPressAndTheReleases) {
    struct Case {
        std::int32_t in;
        std::int32_t out;
        int raised;
    };
    // With FLAG_PUSHED already set, only the right press gets through as an output event.
    const Case cases[] = {
        {CET_LBUTTON_DOWN, OET_LBUTTON_DOWN, 0},
        {CET_LBUTTON_UP, OET_LBUTTON_UP, 0},
        {CET_RBUTTON_DOWN, OET_RBUTTON_DOWN, 1},
        {CET_RBUTTON_UP, OET_RBUTTON_UP, 0},
    };
    for (const Case& c : cases) {
        Component* box = AddBox(root, 0, 0, 50, 50, 1, FLAG_PUSHED);
        box->ProcessEvent(Mouse(c.in, 5, 5, 2));
        EXPECT_EQ(recorder.Count(c.out, box), c.raised) << c.in;
        // A fresh box for each case, so one case's state cannot reach the next.
        root.Delete(box);
    }
}

TEST_F(ComponentTreeTest, AModalComponentBlocksClicksOutsideIt) {
    Component* outside = AddBox(root, 0, 0, 50, 50, 1);
    Component* dialog = AddBox(root, 100, 0, 50, 50, 2);
    Component* inner = AddBox(*dialog, 0, 0, 10, 10, 3);
    root.SetModal(dialog);
    root.ProcessEvent(Mouse(CET_LBUTTON_DOWN, 5, 5, 1));
    EXPECT_EQ(recorder.Count(OET_LBUTTON_DOWN, outside), 0);
    // The inner child is at the dialog's origin, so (105, 5) hits it.
    root.ProcessEvent(Mouse(CET_LBUTTON_DOWN, 105, 5, 1));
    EXPECT_EQ(recorder.Count(OET_LBUTTON_DOWN, inner), 1);
    EXPECT_TRUE(root.IsBlockedByModal(outside));
    EXPECT_FALSE(root.IsBlockedByModal(inner));
}

TEST_F(ComponentTreeTest, HidingTheFocusedComponentPassesFocusToTheNextTabStop) {
    Component* screen = AddBox(root, 0, 0, 200, 200, 1);
    Component* a = AddBox(*screen, 0, 0, 10, 10, 2, FLAG_TAB_STOP);
    Component* b = AddBox(*screen, 20, 0, 10, 10, 3, FLAG_TAB_STOP);
    root.SetFocus(a);
    a->SetVisible(false);
    EXPECT_EQ(root.GetFocus(), b);
    EXPECT_TRUE(b->HasFocus());
    EXPECT_FALSE(a->HasFocus());
    auto lost = recorder.Of(OET_FOCUS_LOST);
    ASSERT_FALSE(lost.empty());
    // The focus-lost notice carries the new focus holder in Param1 as a pointer value.
    EXPECT_EQ(lost.back().Param1, reinterpret_cast<std::intptr_t>(b));
}

TEST_F(ComponentTreeTest, GetComponentPrefersDirectChildrenThenSearchesSubtreesInOrder) {
    Component* first = AddBox(root, 0, 0, 10, 10, 1);
    Component* second = AddBox(root, 0, 0, 10, 10, 2);
    Component* deepUnderFirst = AddBox(*AddBox(*first, 0, 0, 5, 5, 8), 0, 0, 5, 5, 5);
    Component* shallowUnderSecond = AddBox(*second, 0, 0, 5, 5, 5);
    // It has the same ID 2 as second but is added later, so the direct search must keep the first
    // match.
    Component* directTwin = AddBox(root, 0, 0, 10, 10, 2);
    // No direct child has ID 5, so subtrees are searched in child order. The one under first wins
    // although it is two levels deeper.
    EXPECT_EQ(root.GetComponent(5), deepUnderFirst);
    EXPECT_NE(root.GetComponent(5), shallowUnderSecond);
    EXPECT_EQ(root.GetComponent(2), second);
    EXPECT_NE(root.GetComponent(2), directTwin);
    EXPECT_EQ(root.GetComponent(42), nullptr);
}

TEST_F(ComponentTreeTest, MovingOffAChildSendsItMouseLeave) {
    Component* a = AddBox(root, 0, 0, 10, 10, 1);
    AddBox(root, 20, 0, 10, 10, 2);
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 5, 5));
    EXPECT_TRUE(a->IsMouseOver());
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 25, 5));
    EXPECT_FALSE(a->IsMouseOver());
    // One enter and one leave: the move onto the second box repeats neither.
    EXPECT_EQ(recorder.Count(OET_MOUSE_ENTERED, a), 1);
    EXPECT_EQ(recorder.Count(OET_MOUSE_LEFT, a), 1);
}

TEST_F(ComponentTreeTest, MovingOffAChildOfAPanelSendsTheChildMouseLeave) {
    // Where the mouse goes from a button in a bar: the bare root, a sibling
    // panel, or another child of the same bar.
    const struct {
        const char* name;
        int x;
        int y;
    } cases[] = {{"bare root", 50, 80}, {"other panel", 5, 45}, {"same bar", 25, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own tree and recorder, so counts start at zero.
        ComponentContainer tree;
        GuiTest::Recorder seen;
        tree.AddListener(&seen);
        Component* bar = AddBox(tree, 0, 0, 100, 20, 1);
        Component* button = AddBox(*bar, 0, 0, 10, 10, 2);
        AddBox(*bar, 20, 0, 10, 10, 3);
        AddBox(tree, 0, 40, 100, 20, 4);
        // Start on the bar's first button before moving away.
        tree.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 5, 5));
        ASSERT_TRUE(button->IsMouseOver());
        tree.ProcessEvent(Mouse(CET_MOUSE_UPDATE, c.x, c.y));
        EXPECT_FALSE(button->IsMouseOver());
        EXPECT_EQ(seen.Count(OET_MOUSE_LEFT, button), 1);
        tree.RemoveListener(&seen);
    }
}

TEST_F(ComponentTreeTest, APanelTellsWhenTheMouseLeavesItsOwnAreaForAChild) {
    // A bar with a button, a disabled button and a hidden one.
    Component* bar = AddBox(root, 0, 0, 100, 20, 1);
    // The bar spans x 0 to 100, and the buttons sit at 0, 20 and 40, each 10 wide.
    AddBox(*bar, 0, 0, 10, 10, 2);
    AddBox(*bar, 20, 0, 10, 10, 3)->Enable(false);
    AddBox(*bar, 40, 0, 10, 10, 4)->SetVisible(false);
    // The count rises on entering a child from anywhere but another child. A disabled child
    // counts, the spot under a hidden child is the bar's own area, and moving between children
    // adds nothing.
    const struct {
        const char* where;
        int x;
        int y;
        int told; // the bar's OET_MOUSE_ONTO_CHILD so far
    } moves[] = {
        {"the bar's own area", 70, 15, 0},       {"a button", 5, 5, 1},
        {"from a button to the next", 25, 5, 1}, {"back to the own area", 70, 15, 1},
        {"a disabled button", 25, 5, 2},         {"the own area under the hidden one", 45, 5, 2},
        {"outside the bar", 50, 80, 2},          {"straight from outside onto a button", 5, 5, 3},
    };
    for (const auto& m : moves) {
        root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, m.x, m.y));
        EXPECT_EQ(recorder.Count(OET_MOUSE_ONTO_CHILD, bar), m.told) << m.where;
    }
    const auto last =
        std::find_if(recorder.events.rbegin(), recorder.events.rend(),
                     [](const OutputEvent& e) { return e.Type == OET_MOUSE_ONTO_CHILD; });
    // The last notice carries the position of the final move, (5, 5), which is the same in the
    // bar's coordinates because the bar sits at the origin.
    EXPECT_EQ(std::pair(last->Param1, last->Param2), std::pair(std::intptr_t(5), std::intptr_t(5)));

    // A disabled bar has no mouse events of its own.
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 70, 15));
    // The mouse was moved to the bar's own area first, so the next move would be onto a child.
    bar->Enable(false);
    root.ProcessEvent(Mouse(CET_MOUSE_UPDATE, 5, 5));
    // Still 3: a disabled bar gives no notice.
    EXPECT_EQ(recorder.Count(OET_MOUSE_ONTO_CHILD, bar), 3);
}

TEST_F(ComponentTreeTest, PostCloseRaisesCloseRequestedAndDeletes) {
    Component* a = AddBox(root, 0, 0, 10, 10, 1);
    a->PostClose(3);
    // PostClose only queues the request, and nothing happens until ProcessPostedEvents.
    EXPECT_FALSE(a->IsDeleted());
    root.ProcessPostedEvents();
    auto requested = recorder.Of(OET_CLOSE_REQUESTED);
    ASSERT_EQ(requested.size(), 1u);
    // The close code passed to PostClose comes back in Param1, and the component is deleted after
    // the request.
    EXPECT_EQ(requested[0].Param1, 3);
    EXPECT_TRUE(a->IsDeleted());
}

TEST_F(ComponentTreeTest, EnabledFollowsLogicalAncestors) {
    Component* panel = AddBox(root, 0, 0, 100, 100, 1);
    Component* child = AddBox(*panel, 0, 0, 10, 10, 2);
    panel->Enable(false);
    EXPECT_FALSE(child->IsEnabled());
    // Disabling a parent leaves visibility alone.
    EXPECT_TRUE(child->IsVisible());
    panel->Enable(true);
    EXPECT_TRUE(child->IsEnabled());
}

} // namespace
