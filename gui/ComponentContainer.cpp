#include "gui/ComponentContainer.h"

#include "gui/Component.h"
#include "platform/DebugOutput.h"

#include <algorithm>

namespace GUI {

bool IsMouseEvent(std::int32_t type) {
    return type == CET_MOUSE_UPDATE || type == CET_MOUSE_WHEEL || type == CET_LBUTTON_DOWN ||
           type == CET_LBUTTON_UP || type == CET_RBUTTON_DOWN || type == CET_RBUTTON_UP;
}

ComponentContainer::ComponentContainer() = default;

ComponentContainer::~ComponentContainer() {
    // Children go first, while this container's fields are still whole.
    pending_.clear();
    while (!children_.empty()) {
        std::unique_ptr<Component> last = std::move(children_.back());
        children_.pop_back();
        last.reset();
    }
}

Component* ComponentContainer::Child(std::size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
}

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

void ComponentContainer::RemoveAll() {
    while (!children_.empty()) {
        Component* last = children_.back().get();
        ForgetSubtree(last);
        std::unique_ptr<Component> taken = TakeFromList(last);
        taken.reset();
    }
}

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

void ComponentContainer::ToggleChildren() {
    for (auto& child : children_) {
        child->SetVisible((child->Flags() & FLAG_HIDDEN) != 0);
    }
}

void ComponentContainer::EnableInput(bool enable) {
    inputBlocked_ = !enable;
}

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

void ComponentContainer::ReleaseCapture() {
    ComponentContainer* root = GetRoot();
    Component* old = root->capture_;
    root->capture_ = nullptr;
    if (old != nullptr) {
        old->RaiseEvent(OET_CAPTURE_LOST, 0);
    }
}

Rect ComponentContainer::GetClientRect() const {
    return Rect{0, 0, client_.Right - client_.Left, client_.Bottom - client_.Top};
}

Point ComponentContainer::GetClientOffset() const {
    return Point{client_.Left, client_.Top};
}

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

Point ComponentContainer::ScreenToClient(Point point, const Component* component) {
    for (const Component* c = component; c != nullptr; c = c->LogicalParent()) {
        point.X -= c->X() + c->ClientRect().Left;
        point.Y -= c->Y() + c->ClientRect().Top;
    }
    return point;
}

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

void ComponentContainer::SetMovedComponent(Component* component, Point screenPosition) {
    ComponentContainer* root = GetRoot();
    root->moved_ = component;
    root->moveLast_ = screenPosition;
}

void ComponentContainer::StartDrag(Component* component, Component* source) {
    ComponentContainer* root = GetRoot();
    if (component == nullptr || root->dragged_ != nullptr) {
        return;
    }
    root->dragged_ = component;
    root->drag_ = DragRecord{component, source};
    component->ModifyFlags(FLAG_PUSHED | FLAG_DRAG_IMAGE, 0);
    component->SetPosition(root->lastMouse_.X, root->lastMouse_.Y);
}

void ComponentContainer::EndDrag(const ComponentEvent& event) {
    Component* dragged = dragged_;
    dragged_ = nullptr;
    Component* target = ChildAt(Point{event.X, event.Y}, true, true);
    auto record = reinterpret_cast<std::intptr_t>(&drag_);
    if (target != nullptr && (target->Flags() & FLAG_DROP_TARGET) != 0) {
        target->RaiseEventToRoot(OET_DROPPED, record);
    } else {
        dragged->RaiseEventToRoot(OET_DROP_REJECTED, record);
    }
    if (dragged->Parent() != nullptr) {
        dragged->Parent()->Delete(dragged);
    }
    drag_ = DragRecord{};
}

bool ComponentContainer::RootRouting(const ComponentEvent& event, bool& handled) {
    if (IsMouseEvent(event.Type)) {
        lastMouse_ = Point{event.X, event.Y};
    }
    if (dragged_ != nullptr) {
        if (event.Type == CET_MOUSE_UPDATE) {
            if (event.Buttons != 0) {
                dragged_->lastMouse = Point{event.X, event.Y};
                dragged_->SetPosition(event.X, event.Y);
            } else {
                EndDrag(event);
            }
        }
        handled = true;
        return true;
    }
    if (moved_ != nullptr) {
        if (event.Type == CET_MOUSE_UPDATE) {
            if (event.Buttons != 0) {
                moved_->SetPosition(moved_->X() + event.X - moveLast_.X,
                                    moved_->Y() + event.Y - moveLast_.Y);
                moveLast_ = Point{event.X, event.Y};
            } else {
                moved_->ModifyFlags(0, FLAG_PUSHED);
                moved_ = nullptr;
            }
        }
        handled = true;
        return true;
    }
    if (capture_ != nullptr && capture_ != AsComponent() && IsMouseEvent(event.Type)) {
        Component* holder = capture_;
        Point local = ScreenToLocal(Point{event.X, event.Y}, holder);
        bool inside = holder->IsInside(local);
        if (inside && !holder->IsMouseOver()) {
            holder->ModifyFlags(FLAG_MOUSE_OVER, 0);
            ComponentEvent enter;
            enter.Type = CET_MOUSE_ENTER;
            enter.Buttons = event.Buttons;
            holder->ProcessEvent(enter);
        } else if (!inside && holder->IsMouseOver()) {
            holder->ModifyFlags(0, FLAG_MOUSE_OVER);
            ComponentEvent leave;
            leave.Type = CET_MOUSE_LEAVE;
            holder->ProcessEvent(leave);
        }
        ComponentEvent moved = event;
        moved.X = local.X;
        moved.Y = local.Y;
        holder->ProcessEvent(moved);
        handled = true;
        return true;
    }
    return false;
}

bool ComponentContainer::ProcessEvent(const ComponentEvent& event) {
    if (inputBlocked_) {
        return true;
    }
    DispatchScope scope;
    if (parent_ == nullptr) {
        bool handled = false;
        if (RootRouting(event, handled)) {
            return handled;
        }
    }
    return RouteMouse(event);
}

bool ComponentContainer::StillHasMouse(Component& child) {
    // A container that passes the mouse on to a child of its own is never
    // marked as under the mouse itself: its leave must still reach that
    // child, or the child (and its hot tip) keeps the mouse for good.
    return child.IsMouseOver() || static_cast<ComponentContainer&>(child).mouseOver_ != nullptr;
}

bool ComponentContainer::RouteMouse(const ComponentEvent& event) {
    if (event.Type == CET_MOUSE_LEAVE) {
        if (Component* over = mouseOver_) {
            mouseOver_ = nullptr;
            over->ModifyFlags(0, FLAG_MOUSE_OVER);
            ComponentEvent leave;
            leave.Type = CET_MOUSE_LEAVE;
            over->ProcessEvent(leave);
        }
        return false;
    }
    if (!IsMouseEvent(event.Type)) {
        return false;
    }
    Point point{event.X, event.Y};
    Component* target = ChildAt(point);
    if (target == nullptr) {
        if (Component* over = mouseOver_) {
            mouseOver_ = nullptr;
            if (StillHasMouse(*over)) {
                over->ModifyFlags(0, FLAG_MOUSE_OVER);
                ComponentEvent leave;
                leave.Type = CET_MOUSE_LEAVE;
                over->ProcessEvent(leave);
            }
        }
        return false;
    }
    if (IsBlockedByModal(target)) {
        return true;
    }
    if (target != mouseOver_) {
        Component* previous = mouseOver_;
        mouseOver_ = target;
        if (previous != nullptr && StillHasMouse(*previous)) {
            previous->ModifyFlags(0, FLAG_MOUSE_OVER);
            ComponentEvent leave;
            leave.Type = CET_MOUSE_LEAVE;
            previous->ProcessEvent(leave);
        }
    }
    ComponentEvent routed = event;
    Point local{point.X - target->X(), point.Y - target->Y()};
    Point client{local.X - target->ClientRect().Left, local.Y - target->ClientRect().Top};
    if (target->IsInClient(client)) {
        routed.X = client.X;
        routed.Y = client.Y;
    } else {
        routed.X = local.X;
        routed.Y = local.Y;
        switch (event.Type) {
        case CET_MOUSE_UPDATE:
            routed.Type = CET_NC_MOUSE_UPDATE;
            break;
        case CET_LBUTTON_DOWN:
            routed.Type = CET_NC_LBUTTON_DOWN;
            break;
        case CET_LBUTTON_UP:
            routed.Type = CET_NC_LBUTTON_UP;
            break;
        case CET_RBUTTON_DOWN:
            routed.Type = CET_NC_RBUTTON_DOWN;
            break;
        case CET_RBUTTON_UP:
            routed.Type = CET_NC_RBUTTON_UP;
            break;
        default:
            break;
        }
    }
    target->ProcessEvent(routed);
    return true;
}

} // namespace GUI
