#pragma once

// The node type of every GUI tree: an ordered list of child components (the
// first is the bottom-most, the last the top-most), the client rectangle,
// the event routing of mouse events down the tree and, on the root (the
// container without a parent), the tree-wide state: focus, mouse capture,
// modal component, the component moved or dragged by the mouse.
//
// Ownership: a container owns its children. Add takes a child over, Remove
// hands it back, Delete marks it deleted and keeps it in a pending list until
// it is destroyed at a safe moment (the next Add on this container, the end
// of DeleteAll, PurgeDeleted, or the destructor). Destruction never happens
// while an event is being processed anywhere in the toolkit, so a handler
// may delete its own component and add new ones in the same call.
//
// Tree-wide operations called on any container are carried out by its root.

#include "core/EventProducer.h"
#include "gui/Events.h"
#include "plugins/RenderTypes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace GUI {

struct Point {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const Point&) const = default;
};

using Rect = Zandrel::tRect;

class ComponentContainer : public NRV::EventProducer<OutputEvent>,
                           public NRV::EventListener<OutputEvent> {
public:
    ComponentContainer();
    ~ComponentContainer() override;
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // Takes the child over; gives it back as a plain pointer, or null when
    // refused. A child that already has a parent belongs to that parent: it
    // is refused ("Component already has parent!") and left where it is.
    virtual Component* Add(std::unique_ptr<Component> child);
    // Takes the child out of the tree without destroying it; null when it is
    // not a child of this container.
    virtual std::unique_ptr<Component> Remove(Component* child);
    // Destroys every child at once.
    virtual void RemoveAll();
    // Deferred deletion (see the class comment).
    virtual void Delete(Component* child);
    virtual void DeleteAll(bool onlyHidden = false);
    virtual void ToggleChildren();
    // false blocks every component event for this container and its subtree.
    virtual void EnableInput(bool enable);
    virtual ComponentContainer* GetRoot();
    virtual void SetModal(Component* component);
    virtual bool IsBlockedByModal(Component* component);
    // Runs the component's handlers of the type, then sends the event to its
    // listeners; the send result.
    virtual bool RaiseEventFor(Component* component, std::int32_t id, std::int32_t type,
                               std::intptr_t p1 = 0, std::intptr_t p2 = 0, std::intptr_t p3 = 0,
                               std::intptr_t p4 = 0);
    // The same after sending the event to the root's listeners; nothing for
    // deleted components.
    virtual bool RaiseEventToRootFor(Component* component, std::int32_t id, std::int32_t type,
                                     std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                                     std::intptr_t p3 = 0, std::intptr_t p4 = 0);
    // Routing of mouse events to the children; true when a child took it.
    virtual bool ProcessEvent(const ComponentEvent& event);
    bool ProcessEvent(const OutputEvent&) override { return false; }
    virtual void SetCapture(Component* component);
    virtual void ReleaseCapture();
    virtual Rect GetClientRect() const;
    virtual Point GetClientOffset() const;
    virtual void SetFocus(Component* component);
    virtual Component* GetFocus();
    // Direct children first, then each child's subtree in order.
    virtual Component* GetComponent(std::int32_t id);

    // Screen point into the component's client coordinates.
    static Point ScreenToClient(Point point, const Component* component);
    // Screen point relative to the component's outer rectangle.
    static Point ScreenToLocal(Point point, const Component* component);
    static Rect ClientRectToScreen(Rect rect, const Component* component);

    // Top-most visible child containing the point (client coordinates);
    // with deep the search goes on inside it.
    Component* ChildAt(Point point, bool deep = false, bool skipDragImages = false);
    // Next tab stop after current (see the toolkit's focus rules).
    Component* NextFocusable(Component* current, bool backwards);

    ComponentContainer* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Component* Child(std::size_t i) const;
    const Rect& ClientRect() const { return client_; }
    bool IsInputBlocked() const { return inputBlocked_; }

    // Events posted to this container's queue, worked off by the update pass.
    void PostComponentEvent(const ComponentEvent& event) { posted_.push_back(event); }
    void ProcessPostedEvents();

    // Destroys pending deletions here and, with recursive, in the subtree;
    // waits while events are being processed.
    void DestroyPendingDeletions(bool recursive);
    std::size_t PendingDeletionCount() const { return pending_.size(); }

    // Root state.
    Component* Capture() const { return capture_; }
    Component* Modal() const { return modal_; }
    Component* MovedComponent() const { return moved_; }
    Component* DraggedComponent() const { return dragged_; }
    Component* MouseOverChild() const { return mouseOver_; }
    void SetMovedComponent(Component* component, Point screenPosition);
    // Starts a drag of component from source at the pointer.
    void StartDrag(Component* component, Component* source);
    // The last mouse position the root saw (root coordinates).
    Point LastMousePosition() const { return lastMouse_; }

    // Counts nested event processing; destruction waits while it is not 0.
    class DispatchScope {
    public:
        DispatchScope() { ++depth_; }
        ~DispatchScope() { --depth_; }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        static int Depth() { return depth_; }

    private:
        static inline int depth_ = 0;
    };

protected:
    virtual Component* AsComponent() { return nullptr; }
    // The container part of Add, after the component checks.
    Component* AddToList(std::unique_ptr<Component> child);
    std::unique_ptr<Component> TakeFromList(Component* child);
    // Clears every root reference to the component and its descendants.
    void ForgetSubtree(Component* component);
    static bool StillHasMouse(Component& child);
    bool RouteMouse(const ComponentEvent& event);

    ComponentContainer* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> children_;
    std::vector<Component*> pending_;
    std::deque<ComponentEvent> posted_;
    Rect client_;
    bool inputBlocked_ = false;
    Component* mouseOver_ = nullptr;
    // Kept on the root.
    Component* capture_ = nullptr;
    Component* modal_ = nullptr;
    Component* focus_ = nullptr;
    Component* moved_ = nullptr;
    Component* dragged_ = nullptr;
    DragRecord drag_;
    Point moveLast_;
    Point lastMouse_;

private:
    bool RootRouting(const ComponentEvent& event, bool& handled);
    void EndDrag(const ComponentEvent& event);
};

bool IsMouseEvent(std::int32_t type);

} // namespace GUI
