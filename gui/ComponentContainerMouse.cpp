// The mouse's way through the tree: the root's capture, moved and dragged
// components first, then down to the child under the pointer, with the
// enter and leave events of the components it passes on the way.

#include "gui/Component.h"
#include "gui/ComponentContainer.h"

namespace GUI {

// Only these six count as mouse events; enter, leave and the NC types are not, so RouteMouse
// handles leave on its own.
bool IsMouseEvent(std::int32_t type) {
    return type == CET_MOUSE_UPDATE || type == CET_MOUSE_WHEEL || type == CET_LBUTTON_DOWN ||
           type == CET_LBUTTON_UP || type == CET_RBUTTON_DOWN || type == CET_RBUTTON_UP;
}

void ComponentContainer::SetMovedComponent(Component* component, Point screenPosition) {
    ComponentContainer* root = GetRoot();
    // Stored on the root whichever container is called; moveLast_ is the baseline the move deltas
    // in RootRouting are measured from.
    root->moved_ = component;
    root->moveLast_ = screenPosition;
}

void ComponentContainer::StartDrag(Component* component, Component* source) {
    ComponentContainer* root = GetRoot();
    // Ignored for null or while another drag runs; the drag image is placed at the last mouse
    // position the root saw.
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
    // Cleared before the drop events are raised, so events from their handlers are not swallowed
    // by the drag branch of RootRouting.
    dragged_ = nullptr;
    // Drag images are skipped, so the dragged image under the pointer is not its own drop target.
    Component* target = ChildAt(Point{event.X, event.Y}, true, true);
    // The record's address is handed out, so it is only valid during the raise; it is reset at the
    // end.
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
    // The drag, the move and the capture take precedence in that order, and while a drag or move
    // runs every event is consumed, though only updates act on it.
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
                // Moves by the pointer delta, e.g. moveLast_ (10, 10) and an update at (15, 8)
                // shift the component by (5, -2).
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
    // Mouse events go to the capture holder in coordinates local to its outer rectangle, never
    // converted to client or NC events, with enter and leave synthesized from its inside test. The
    // root itself holding the capture uses the normal routing.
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
        // Blocked input counts as handled, so the event stops here and parents do not try other
        // routes.
        return true;
    }
    // Keeps deletions made by handlers pending until this call returns.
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
        // A leave is passed down the chain of mouseOver_ pointers, so every level below loses the
        // mouse too.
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
    // A child blocked by the modal component consumes the event without changing mouseOver_.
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
        // From the own area (or from outside) onto a child; only where this
        // container's own mouse events would come from, so not while it is
        // disabled.
        Component* self = AsComponent();
        if (previous == nullptr && self != nullptr && self->IsEnabled()) {
            self->RaiseEventToRoot(OET_MOUSE_ONTO_CHILD, point.X, point.Y, event.Buttons,
                                   event.Value);
        }
    }
    ComponentEvent routed = event;
    // local is relative to the outer rectangle, client to the client rectangle. Example: target at
    // (50, 20) with client Left 4, Top 24 and point (60, 30): local (10, 10), client (6, -14),
    // which lies outside the client area, so the target gets an NC event at (10, 10).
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
    // True whatever the child returns: a child under the pointer always consumes the event.
    return true;
}

} // namespace GUI
