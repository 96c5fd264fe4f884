/*
 * Keeps the owned child list and the state that lives on the root: focus, capture, modal, moved,
 * dragged and the drag source, found by following parent_ to the top. Each container also keeps
 * its own mouse-over child. Deletion is two-step: Delete detaches every reference, marks the child
 * and queues it in pending_, and DestroyPendingDeletions frees queued children only while no
 * DispatchScope is open. Output events go to per-type handlers and then SendEvent, with
 * RaiseEventToRootFor offering them to the root first. Posted events are drained in FIFO order,
 * and close requests become OET_CLOSE_REQUESTED followed by Delete.
 */
#include "gui/ComponentContainer.h"

#include "gui/Component.h"
#include "platform/DebugOutput.h"

#include <algorithm>

namespace GUI {

ComponentContainer::ComponentContainer() = default;

// pending_ holds raw pointers into children_, so it is emptied before any child is freed. Children
// are then destroyed newest first.
ComponentContainer::~ComponentContainer() {
    // Children go first, while this container's fields are still whole.
    pending_.clear();
    while (!children_.empty()) {
        std::unique_ptr<Component> last = std::move(children_.back());
        children_.pop_back();
        last.reset();
    }
}

// An out-of-range index yields nullptr; with three children, Child(3) returns nullptr.
Component* ComponentContainer::Child(std::size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
}

// Returns nullptr for a null child, one that already has a parent, or this container itself. In
// the last two cases the pointer is released rather than freed, because something else still owns
// the object.
Component* ComponentContainer::Add(std::unique_ptr<Component> child) {
    if (child == nullptr) {
        return nullptr;
    }
    if (child->parent_ != nullptr) {
        NRV::Error("Component already has parent!");
        // It belongs to its parent, which keeps it.
        (void)child.release();
        return nullptr;
    }
    if (child.get() == AsComponent()) {
        NRV::Error("Tried to add component to itself!");
        (void)child.release();
        return nullptr;
    }
    return AddToList(std::move(child));
}

// Flushes queued deletions in the whole subtree first. That does nothing while a dispatch is open.
// Appending makes the new child the topmost for ChildAt, which scans from the back, and the last
// in tab order. CET_ADDED arrives after parent_ is set.
Component* ComponentContainer::AddToList(std::unique_ptr<Component> child) {
    DestroyPendingDeletions(true);
    Component* added = child.get();
    added->parent_ = this;
    children_.push_back(std::move(child));
    ComponentEvent event;
    event.Type = CET_ADDED;
    added->ProcessEvent(event);
    return added;
}

// Returns nullptr when child is not a direct child. Besides unlinking the child, this drops it
// from pending_ and mouseOver_ so neither keeps a pointer to an object the caller may free. It
// also clears both parent links.
std::unique_ptr<Component> ComponentContainer::TakeFromList(Component* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> taken = std::move(*it);
    children_.erase(it);
    std::erase(pending_, child);
    if (mouseOver_ == child) {
        mouseOver_ = nullptr;
    }
    taken->parent_ = nullptr;
    taken->logicalParent_ = nullptr;
    return taken;
}

// Only direct children are accepted. ForgetSubtree must run before TakeFromList because it needs
// the intact parent_ chain to reach the root and the ancestors' mouse-over slots. Ownership passes
// to the caller, and CET_REMOVED arrives after the detach.
std::unique_ptr<Component> ComponentContainer::Remove(Component* child) {
    if (child == nullptr || child->parent_ != this) {
        return nullptr;
    }
    ForgetSubtree(child);
    std::unique_ptr<Component> taken = TakeFromList(child);
    ComponentEvent event;
    event.Type = CET_REMOVED;
    taken->ProcessEvent(event);
    return taken;
}

// Frees children at once, newest first, even during a dispatch, and sends no CET_REMOVED.
void ComponentContainer::RemoveAll() {
    while (!children_.empty()) {
        Component* last = children_.back().get();
        ForgetSubtree(last);
        std::unique_ptr<Component> taken = TakeFromList(last);
        taken.reset();
    }
}

// inside walks the physical parent chain from c upward, so a null c or one outside the subtree
// gives false. Every root reference into the subtree is cleared, and so is mouseOver_ in each
// container from the component's parent up to the root.
void ComponentContainer::ForgetSubtree(Component* component) {
    ComponentContainer* root = GetRoot();
    auto inside = [component](Component* c) {
        for (Component* p = c; p != nullptr; p = p->parent_ ? p->parent_->AsComponent() : nullptr) {
            if (p == component) {
                return true;
            }
        }
        return false;
    };
    if (inside(root->focus_)) {
        root->focus_ = nullptr;
    }
    if (inside(root->capture_)) {
        root->capture_ = nullptr;
    }
    if (inside(root->modal_)) {
        root->modal_ = nullptr;
    }
    if (inside(root->moved_)) {
        root->moved_ = nullptr;
    }
    if (inside(root->dragged_)) {
        root->dragged_ = nullptr;
    }
    if (inside(root->drag_.Source)) {
        root->drag_.Source = nullptr;
    }
    for (ComponentContainer* c = component->parent_; c != nullptr; c = c->parent_) {
        if (inside(c->mouseOver_)) {
            c->mouseOver_ = nullptr;
        }
    }
}

// Ignored for null, already-deleted or foreign children. OET_DELETING is raised first, while the
// component is still fully attached and its listeners still exist. After it is marked, IsVisible
// and GetComponent treat it as gone, but its memory lives until DestroyPendingDeletions.
void ComponentContainer::Delete(Component* child) {
    if (child == nullptr || child->IsDeleted() || child->parent_ != this) {
        return;
    }
    child->RaiseEvent(OET_DELETING);
    ForgetSubtree(child);
    child->RemoveAllListeners();
    pending_.push_back(child);
    child->MarkDeleted();
}

// With onlyHidden, only children whose own FLAG_HIDDEN is set are deleted. Children of children
// are not visited.
void ComponentContainer::DeleteAll(bool onlyHidden) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Component* c = children_[i].get();
        if (!onlyHidden || (c->Flags() & FLAG_HIDDEN) != 0) {
            Delete(c);
        }
    }
    DestroyPendingDeletions(false);
}

void ComponentContainer::DestroyPendingDeletions(bool recursive) {
    // While any dispatch is running, nothing is freed, so handlers further up the stack never
    // touch a freed component. The queue stays and a later call flushes it.
    if (DispatchScope::Depth() > 0) {
        return;
    }
    while (!pending_.empty()) {
        Component* doomed = pending_.back();
        pending_.pop_back();
        std::unique_ptr<Component> taken = TakeFromList(doomed);
        taken.reset();
    }
    if (recursive) {
        for (std::size_t i = 0; i < children_.size(); ++i) {
            children_[i]->DestroyPendingDeletions(true);
        }
    }
}

// Flips each child: hidden children are shown and shown children hidden.
void ComponentContainer::ToggleChildren() {
    for (auto& child : children_) {
        child->SetVisible((child->Flags() & FLAG_HIDDEN) != 0);
    }
}

void ComponentContainer::EnableInput(bool enable) {
    inputBlocked_ = !enable;
}

// A detached component is its own root.
ComponentContainer* ComponentContainer::GetRoot() {
    ComponentContainer* c = this;
    while (c->parent_ != nullptr) {
        c = c->parent_;
    }
    return c;
}

void ComponentContainer::SetModal(Component* component) {
    GetRoot()->modal_ = component;
}

// Not blocked when there is no modal or the component is the modal itself. A null component is
// blocked whenever a modal exists. Otherwise it is blocked unless one of the two lies inside the
// other.
bool ComponentContainer::IsBlockedByModal(Component* component) {
    Component* modal = GetRoot()->modal_;
    if (modal == nullptr || modal == component) {
        return false;
    }
    if (component == nullptr) {
        return true;
    }
    return !component->LiesInside(modal) && !modal->LiesInside(component);
}

// The DispatchScope defers deletions requested by handlers until the outermost dispatch ends.
// Handlers run in the order stored for the type, and the result comes only from SendEvent, not
// from the handlers.
bool ComponentContainer::RaiseEventFor(Component* component, std::int32_t id, std::int32_t type,
                                       std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                                       std::intptr_t p4) {
    if (component == nullptr) {
        return false;
    }
    DispatchScope scope;
    OutputEvent event{type, id, p1, p2, p3, p4, component};
    auto it = component->handlers_.find(type);
    if (it != component->handlers_.end()) {
        // Handlers may add or remove handlers: work on a copy.
        std::vector<OutputHandler> handlers = it->second;
        for (const OutputHandler& handler : handlers) {
            handler(event);
        }
    }
    return component->SendEvent(event);
}

// Deleted components raise nothing. The root sees the event first unless it is the component
// itself, which avoids a double delivery. The component's own dispatch always runs, and the result
// is true when either side handled it.
bool ComponentContainer::RaiseEventToRootFor(Component* component, std::int32_t id,
                                             std::int32_t type, std::intptr_t p1, std::intptr_t p2,
                                             std::intptr_t p3, std::intptr_t p4) {
    if (component == nullptr || component->IsDeleted()) {
        return false;
    }
    DispatchScope scope;
    ComponentContainer* root = component->GetRoot();
    bool handled = false;
    if (root != component) {
        handled = root->SendEvent(OutputEvent{type, id, p1, p2, p3, p4, component});
    }
    return RaiseEventFor(component, id, type, p1, p2, p3, p4) || handled;
}

// Always acts on the root. The old holder hears OET_CAPTURE_LOST, with the new holder in p1,
// before capture_ changes. Setting the current holder again raises OET_CAPTURE_GAINED again
// without a loss.
void ComponentContainer::SetCapture(Component* component) {
    ComponentContainer* root = GetRoot();
    if (root != this) {
        root->SetCapture(component);
        return;
    }
    Component* old = capture_;
    if (old != nullptr && old != component) {
        old->RaiseEvent(OET_CAPTURE_LOST, reinterpret_cast<std::intptr_t>(component));
    }
    capture_ = component;
    if (component != nullptr) {
        component->RaiseEvent(OET_CAPTURE_GAINED);
    }
}

// capture_ is cleared before the event, so the loser's handlers already see no capture.
void ComponentContainer::ReleaseCapture() {
    ComponentContainer* root = GetRoot();
    Component* old = root->capture_;
    root->capture_ = nullptr;
    if (old != nullptr) {
        old->RaiseEvent(OET_CAPTURE_LOST, 0);
    }
}

// Gives the client area in its own coordinates; client_ {4,20,96,80} becomes {0,0,92,60}.
Rect ComponentContainer::GetClientRect() const {
    return Rect{0, 0, client_.Right - client_.Left, client_.Bottom - client_.Top};
}

Point ComponentContainer::GetClientOffset() const {
    return Point{client_.Left, client_.Top};
}

// focus_ is assigned before any event, and the check on it below skips the gain when a loss
// handler has moved focus elsewhere. In each event, p1 carries the other component.
void ComponentContainer::SetFocus(Component* component) {
    ComponentContainer* root = GetRoot();
    if (root != this) {
        root->SetFocus(component);
        return;
    }
    Component* old = focus_;
    if (old == component) {
        return;
    }
    focus_ = component;
    if (old != nullptr) {
        old->flags_ &= ~std::uint32_t(FLAG_FOCUSED);
        ComponentEvent lost;
        lost.Type = CET_FOCUS_LOST;
        old->ProcessEvent(lost);
        RaiseEventToRootFor(old, old->ID(), OET_FOCUS_LOST,
                            reinterpret_cast<std::intptr_t>(component));
    }
    if (component != nullptr && focus_ == component) {
        component->flags_ |= FLAG_FOCUSED;
        ComponentEvent gained;
        gained.Type = CET_FOCUS_GAINED;
        component->ProcessEvent(gained);
        RaiseEventToRootFor(component, component->ID(), OET_FOCUS_GAINED,
                            reinterpret_cast<std::intptr_t>(old));
    }
}

Component* ComponentContainer::GetFocus() {
    return GetRoot()->focus_;
}

// Checks all direct children before descending, so a shallower match wins. Deleted children and
// their subtrees are skipped, and this container itself is never matched.
Component* ComponentContainer::GetComponent(std::int32_t id) {
    for (auto& child : children_) {
        if (!child->IsDeleted() && child->ID() == id) {
            return child.get();
        }
    }
    for (auto& child : children_) {
        if (!child->IsDeleted()) {
            if (Component* found = child->GetComponent(id)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Subtracts each logical ancestor's position plus client offset. For a component at (10,10) with
// client offset (2,18) under a parent at (100,50) with offset (0,0), screen (150,100) becomes
// (38,22).
Point ComponentContainer::ScreenToClient(Point point, const Component* component) {
    for (const Component* c = component; c != nullptr; c = c->LogicalParent()) {
        point.X -= c->X() + c->ClientRect().Left;
        point.Y -= c->Y() + c->ClientRect().Top;
    }
    return point;
}

// Converts into the logical parent's client space and then removes the component's own position,
// giving coordinates from its outer top-left. Null leaves the point unchanged.
Point ComponentContainer::ScreenToLocal(Point point, const Component* component) {
    if (component == nullptr) {
        return point;
    }
    point = ScreenToClient(point, component->LogicalParent());
    return Point{point.X - component->X(), point.Y - component->Y()};
}

Rect ComponentContainer::ClientRectToScreen(Rect rect, const Component* component) {
    for (const Component* c = component; c != nullptr; c = c->LogicalParent()) {
        int dx = c->X() + c->ClientRect().Left;
        int dy = c->Y() + c->ClientRect().Top;
        rect.Left += dx;
        rect.Right += dx;
        rect.Top += dy;
        rect.Bottom += dy;
    }
    return rect;
}

// Scans from the back, so later children win. The bounds are half-open: x hits when X <= x <
// X+Width. With deep, the point is shifted into the child's client space, and the child itself is
// returned when no descendant matches.
Component* ComponentContainer::ChildAt(Point point, bool deep, bool skipDragImages) {
    for (std::size_t i = children_.size(); i-- > 0;) {
        Component* c = children_[i].get();
        if (!c->IsVisible() || (c->Flags() & FLAG_MOUSE_TRANSPARENT) != 0 ||
            (skipDragImages && (c->Flags() & FLAG_DRAG_IMAGE) != 0)) {
            continue;
        }
        if (point.X < c->X() || point.Y < c->Y() || point.X >= c->X() + c->Width() ||
            point.Y >= c->Y() + c->Height()) {
            continue;
        }
        if (deep) {
            Point inner{point.X - c->X() - c->ClientRect().Left,
                        point.Y - c->Y() - c->ClientRect().Top};
            if (Component* hit = c->ChildAt(inner, true, skipDragImages)) {
                return hit;
            }
        }
        return c;
    }
    return nullptr;
}

// Visible, enabled children without a tab stop are treated as groups and searched recursively.
// Otherwise the first visible tab stop after current at this level is returned. If none follows,
// the search wraps to the first visible, enabled tab stop, and failing that returns current.
Component* ComponentContainer::NextFocusable(Component* current, bool backwards) {
    if (children_.empty()) {
        return nullptr;
    }
    std::vector<Component*> order;
    for (auto& child : children_) {
        if (!child->IsDeleted()) {
            order.push_back(child.get());
        }
    }
    if (backwards) {
        std::reverse(order.begin(), order.end());
    }
    bool passed = false;
    for (Component* c : order) {
        bool tabStop = (c->Flags() & FLAG_TAB_STOP) != 0;
        if (c->IsVisible() && !tabStop && c->IsEnabled()) {
            if (Component* found = c->NextFocusable(current, backwards)) {
                return found;
            }
            continue;
        } else if (c->IsVisible() && tabStop && passed) {
            return c;
        }
        if (c == current) {
            passed = true;
        }
    }
    for (Component* c : order) {
        if ((c->Flags() & FLAG_TAB_STOP) != 0 && c->IsVisible() && c->IsEnabled()) {
            return c;
        }
    }
    return current;
}

// The loop runs until the queue is empty, so events posted while it runs are handled in the same
// call. A close request whose component has left this container or was already deleted, for
// example when it was posted twice, is dropped. Other events go to this container's own
// ProcessEvent, and only when it is a Component.
void ComponentContainer::ProcessPostedEvents() {
    while (!posted_.empty()) {
        ComponentEvent event = posted_.front();
        posted_.pop_front();
        if (event.Type == CET_CLOSE_REQUEST && event.Concerned != nullptr) {
            Component* concerned = event.Concerned;
            if (concerned->Parent() != this || concerned->IsDeleted()) {
                continue;
            }
            concerned->RaiseEventToRoot(OET_CLOSE_REQUESTED, event.Value);
            Delete(concerned);
        } else if (Component* self = AsComponent()) {
            self->ProcessEvent(event);
        }
    }
}

} // namespace GUI
