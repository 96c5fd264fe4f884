/*
 * Builds the combo box from a read-only edit, a button and a list box, and moves the list between
 * the box's own keeping and the root as it opens and closes. The constructor creates the three
 * parts, listens to each of them and lays out the edit and the button. The list stays in
 * closedList_ until Open hands it to the root, and Close takes it back. Output events from the
 * parts drive the state: a list selection calls Show and then Close, a press on the edit or a push
 * of the button calls Open, and wheel events step the selection. selected_, open_, leftWasUp_ and
 * selecting_ hold the state that these paths share.
 */
#include "gui/GUIComboBox.h"

#include "gui/GUIButton.h"
#include "gui/GUIEdit.h"
#include "gui/GUIListBox.h"

#include <algorithm>

namespace GUI {

namespace {
// Width kept for the drop-down button at the right of the client area; the edit gets the rest of
// the width.
constexpr int BUTTON_WIDTH = 20;
}

GUIComboBox::GUIComboBox(int x, int y, int width, int height, std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "ComboBox";
    flags_ |= FLAG_TAB_STOP;
    // The edit and the button become ordinary children, and Add's result is cast back to the
    // concrete type so the box can reach them later.
    edit_ =
        static_cast<GUIEdit*>(Add(std::make_unique<GUIEdit>(0, 0, 0, 0, GUIEdit::STYLE_READ_ONLY)));
    button_ = static_cast<GUIButton*>(Add(std::make_unique<GUIButton>(0, 0, 0, 0, "V")));
    // The list is not added to the box. It is built hidden, kept through closedList_ and given the
    // box as its owner, so later it can sit in the root while OutsideBox still counts it as part
    // of the box.
    auto list = std::make_unique<GUIListBox>(0, 0, 0, 0, GUIListBox::STYLE_CLICK_SELECTS);
    list_ = list.get();
    list_->SetCaption("ComboLBox");
    list_->SetEdge(EDGE_THIN, 0);
    list_->ModifyFlags(FLAG_HIDDEN, 0);
    list_->SetOwner(this);
    closedList_ = std::move(list);
    // Listening to all three parts is how their output events reach the OutputEvent overload of
    // ProcessEvent below.
    for (Component* c : {static_cast<Component*>(edit_), static_cast<Component*>(button_),
                         static_cast<Component*>(list_)}) {
        c->AddListener(this);
    }
    Layout();
}

// The list is open when closedList_ is empty and the list has a parent. It then lives in the root,
// so it has to be removed from there and destroyed here. A closed list is freed with closedList_,
// and a list that was already deleted has left list_ null through OET_DELETING.
GUIComboBox::~GUIComboBox() {
    edit_->RemoveListener(this);
    button_->RemoveListener(this);
    if (list_ != nullptr) {
        list_->RemoveListener(this);
        if (closedList_ == nullptr && list_->Parent() != nullptr) {
            // Open: the list sits in the root; take it along.
            std::unique_ptr<Component> taken = list_->Parent()->Remove(list_);
            taken.reset();
        }
    }
}

// The edit takes the client width minus BUTTON_WIDTH and the button takes the rest, both at full
// height. Example: a 150x22 client gives a 130x22 edit and a 20x22 button at x=130, while a client
// 12 wide gives an edit 0 wide and a 12-wide button at x=0.
void GUIComboBox::Layout() {
    const int w = client_.Right - client_.Left;
    const int h = client_.Bottom - client_.Top;
    edit_->SetPosition(0, 0);
    edit_->SetSize(std::max(0, w - BUTTON_WIDTH), h);
    button_->SetPosition(std::max(0, w - BUTTON_WIDTH), 0);
    button_->SetSize(std::min(BUTTON_WIDTH, w), h);
}

// Once list_ has been cleared by OET_DELETING, the item accessors return -1, 0 or an empty string.
int GUIComboBox::AddItem(const std::string& text, std::int32_t data) {
    return list_ != nullptr ? list_->AddItem(text, data) : -1;
}

void GUIComboBox::Clear() {
    if (list_ != nullptr) {
        list_->Clear();
    }
    // A selection of -1 also stops Wheel from stepping until a new item is selected.
    selected_ = -1;
    edit_->SetCaption("");
}

int GUIComboBox::ItemCount() const {
    return list_ != nullptr ? list_->ItemCount() : 0;
}

std::string GUIComboBox::GetItemText(int index) const {
    return list_ != nullptr ? list_->GetItemText(index) : std::string();
}

std::int32_t GUIComboBox::GetItemData(int index) const {
    return list_ != nullptr ? list_->GetItemData(index) : 0;
}

void GUIComboBox::Show(int index) {
    // Any index outside 0..ItemCount()-1 becomes -1. The event is raised on every call, even when
    // the index has not changed.
    if (index < 0 || index >= ItemCount()) {
        index = -1;
    }
    selected_ = index;
    edit_->SetCaption(GetItemText(index));
    RaiseEventToRoot(OET_COMBO_SELECTED, index, GetItemData(index));
}

void GUIComboBox::Select(int index) {
    if (list_ != nullptr) {
        // selecting_ marks the list's selection change as coming from the box, so the
        // OET_LIST_SELECTED handler does not call Show and Close a second time.
        selecting_ = true;
        list_->Select(index);
        selecting_ = false;
    }
    Show(index);
}

void GUIComboBox::Open() {
    // The list opens only when it is closed, the left button has been seen up since the last
    // opening, and the box holds the list. Example: a click on the edit opens the list and clears
    // leftWasUp_, so the focus that the edit gains from the same press does nothing.
    if (open_ || !leftWasUp_ || closedList_ == nullptr || list_ == nullptr) {
        return;
    }
    ComponentContainer* root = GetRoot();
    if (root == this) {
        return;
    }
    Rect me = ClientRectToScreen(Rect{x_, y_, x_ + width_, y_ + height_}, logicalParent_);
    const int x = me.Left;
    // The list's top goes just below the edit, in screen coordinates.
    const int y = me.Top + client_.Top + edit_->Height();
    // The rows fill the list's client area; its edge comes on top, or it
    // would take the last row.
    const int itemHeight = std::max(list_->ItemHeight(), 1);
    const int edges = list_->AdjustSize(Point{0, 0}, true).Y;
    int rows = ItemCount();
    const int bottom = root->GetClientRect().Bottom;
    // The list keeps only the whole rows that fit above the root's bottom. Example: y=400,
    // edges=2, itemHeight=16, bottom=480 and 10 items give 562 > 480, so rows = 78/16 = 4 and the
    // list is 66 high.
    if (y + edges + rows * itemHeight > bottom) {
        rows = std::max(0, (bottom - y - edges) / itemHeight);
    }
    list_->SetPosition(x, y);
    list_->SetSize(width_, rows * itemHeight + edges);
    // Moving ownership to the root empties closedList_, which the destructor and OET_DELETING read
    // as meaning the list is open.
    root->Add(std::move(closedList_));
    open_ = true;
    leftWasUp_ = false;
    list_->SetVisible(true);
    list_->Enable(true);
    SetFocus(list_);
}

void GUIComboBox::Close() {
    if (!open_ || list_ == nullptr) {
        return;
    }
    open_ = false;
    ComponentContainer* root = list_->Parent();
    if (root != nullptr) {
        // A modal setting that points at the list is cleared before the list leaves the root, so
        // the root is not left modal on a component it no longer holds.
        if (root->Modal() == list_) {
            root->SetModal(nullptr);
        }
        closedList_ = root->Remove(list_);
    }
    list_->ModifyFlags(FLAG_HIDDEN, 0);
    if (GetRoot() != this) {
        SetFocus(this);
    }
}

bool GUIComboBox::OutsideBox(std::intptr_t component) const {
    // A null component counts as inside, so a focus or capture that goes to nothing does not close
    // the list.
    auto* c = reinterpret_cast<Component*>(component);
    return c != nullptr && !c->LiesInside(this);
}

// Each event steps one item whatever the value's size: a negative value goes back and any other
// goes forward. Nothing happens while the list is open, with no selection, or at either end of the
// list.
void GUIComboBox::Wheel(int value) {
    if (open_ || selected_ < 0) {
        return;
    }
    const int next = selected_ + (value < 0 ? -1 : 1);
    if (next >= 0 && next < ItemCount()) {
        Select(next);
    }
}

bool GUIComboBox::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    DispatchScope scope;
    switch (event.Type) {
    case CET_MOUSE_UPDATE:
        // Bit 1 of Buttons is the left button; seeing it up allows the next opening.
        if ((event.Buttons & 1) == 0) {
            leftWasUp_ = true;
        }
        break;
    case CET_NC_LBUTTON_DOWN:
        Close();
        break;
    case CET_MOUSE_WHEEL:
        // The wheel steps only off the children; over the edit or the button it arrives as their
        // OET_MOUSE_WHEEL instead.
        if (ChildAt(Point{event.X, event.Y}) == nullptr) {
            Wheel(event.Value);
        }
        break;
    case CET_ENABLE:
        edit_->Enable(event.Value != 0);
        button_->Enable(event.Value != 0);
        // The list follows the box's enabled state even while it sits in the root.
        if (list_ != nullptr) {
            list_->Enable(event.Value != 0);
        }
        break;
    case CET_SET_SIZE: {
        bool result = GUIComponent::ProcessEvent(event);
        // Layout runs after the base has handled the resize, so it reads the new client size.
        Layout();
        return result;
    }
    case CET_FOCUS_LOST:
        // The list closes only when the focus holder lies outside the box, so moving the focus
        // into the list keeps it open.
        if (OutsideBox(reinterpret_cast<std::intptr_t>(GetFocus()))) {
            Close();
        }
        break;
    default:
        break;
    }
    return GUIComponent::ProcessEvent(event);
}

bool GUIComboBox::ProcessEvent(const OutputEvent& event) {
    if (event.Raiser == list_ && list_ != nullptr) {
        switch (event.Type) {
        case OET_LIST_SELECTED:
            if (!selecting_) {
                Show(int(event.Param1));
                Close();
            }
            break;
        case OET_FOCUS_LOST:
        case OET_CAPTURE_LOST:
            if (OutsideBox(event.Param1)) {
                Close();
            }
            break;
        // An open list belongs to the root, which can delete it. Forgetting it here keeps the box
        // from touching it again. A closed list is the box's own, so nothing changes.
        case OET_DELETING:
            // The list is going away with the tree it was open in.
            if (closedList_ == nullptr) {
                list_ = nullptr;
                open_ = false;
            }
            break;
        default:
            break;
        }
        return false;
    }
    if (event.Raiser == edit_ || event.Raiser == button_) {
        switch (event.Type) {
        case OET_MOUSE_MOVED:
            // Param3 carries the same left-button bit as Buttons in CET_MOUSE_UPDATE.
            if ((event.Param3 & 1) == 0) {
                leftWasUp_ = true;
            }
            break;
        case OET_LBUTTON_DOWN:
            if (event.Raiser == edit_) {
                Open();
            }
            break;
        case OET_FOCUS_GAINED:
            if (event.Raiser == edit_) {
                Open();
            }
            break;
        case OET_BUTTON_PUSHED:
            Open();
            break;
        case OET_MOUSE_WHEEL:
            Wheel(int(event.Param4));
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace GUI
