/*
 * Implements the GUI component: its geometry, edges, colours, flags, focus, mouse handling and its
 * XML form. Most setters do not write fields themselves; they build a ComponentEvent and pass it
 * to ProcessEvent. ProcessEvent offers the event first to ComponentContainer::ProcessEvent and
 * only then to HandleOwnEvent, where the fields are actually written, so a size, position, caption
 * or enable change can be taken over before it lands. Results leave as output events through
 * RaiseEvent and RaiseEventToRoot. Add records logicalParent_ and, when unset, owner_; enabled
 * state, focus moves and LiesInside follow those links.
 */
#include "gui/Component.h"

#include "gui/NumberSyntax.h"
#include "platform/DebugOutput.h"
#include "util/XMLElement.h"

#include <algorithm>
#include <string>
#include <utility>

namespace GUI {

namespace {

// Pairs a colour attribute name in the XML with the slot of colours_ that ParseXML fills.
struct ColourAttribute {
    const char* name;
    int index;
};

// ParseXML tests every entry, so the order has no effect; an index at or above COLOR_COUNT would
// be dropped by SetColour.
constexpr ColourAttribute kColourAttributes[] = {
    {"Color.ActiveBorder", 10},
    {"Color.ActiveCaption", 2},
    {"Color.AppWorkspace", 12},
    {"Color.Background", 1},
    {"Color.ButtonFace", 15},
    {"Color.ButtonHighlight", 20},
    {"Color.ButtonShadow", 16},
    {"Color.ButtonText", 18},
    {"Color.CaptionText", 9},
    {"Color.Cursor", 32},
    {"Color.GradientActiveCaption", 26},
    {"Color.GradientInactiveCaption", 27},
    {"Color.GrayText", 17},
    {"Color.Highlight", 13},
    {"Color.HighlightText", 14},
    {"Color.Hotlight", 25},
    {"Color.HotlightText", 33},
    {"Color.InactiveBorder", 11},
    {"Color.InactiveCaption", 3},
    {"Color.InactiveCaptionText", 19},
    {"Color.InfoBack", 24},
    {"Color.InfoText", 23},
    {"Color.Menu", 4},
    {"Color.MenuBar", 29},
    {"Color.MenuHighlight", 28},
    {"Color.MenuText", 7},
    {"Color.NCArea", 30},
    {"Color.Scrollbar", 0},
    {"Color.ThinBorder", 31},
    {"Color.3dDarkShadow", 21},
    {"Color.3dLight", 22},
    {"Color.Window", 5},
    {"Color.WindowFrame", 6},
    {"Color.WindowText", 8},
};

// Only the type and position are set; every other field keeps ComponentEvent's default
// initialisation.
ComponentEvent MakeEvent(std::int32_t type, int x = 0, int y = 0) {
    ComponentEvent event;
    event.Type = type;
    event.X = x;
    event.Y = y;
    return event;
}

} // namespace

// Every colour slot starts at 0xFFFFFFFF and is not explicit; the client rect covers the full size
// until an edge is taken off.
Component::Component(int x, int y, int width, int height, std::int32_t id)
    : x_(x), y_(y), width_(width), height_(height), id_(id) {
    colours_.fill(0xFFFFFFFFu);
    client_ = Rect{0, 0, width, height};
}

Component::~Component() {
    // Listeners that keep a pointer to this component (a hot tip's target,
    // the loader's bookkeeping) forget it on OET_DELETING.
    // A component deleted through its container has lost its listeners
    // already; this reaches the ones of components destroyed otherwise.
    SendEvent(OutputEvent{OET_DELETING, id_, 0, 0, 0, 0, this});
}

Component* Component::Add(std::unique_ptr<Component> child) {
    if (child == nullptr) {
        return nullptr;
    }
    Component* raw = child.get();
    for (auto& existing : children_) {
        // A child that is already present is released, not deleted, because children_ still owns
        // that object.
        if (existing.get() == raw) {
            (void)child.release();
            return nullptr;
        }
    }
    // Releasing matters here because the pointer is this object, which must not be deleted by the
    // unique_ptr.
    if (raw == this) {
        NRV::Error("Tried to add component to itself!");
        (void)child.release();
        return nullptr;
    }
    Component* added = ComponentContainer::Add(std::move(child));
    if (added != nullptr) {
        // An owner_ that is already set is kept, so only the first container to add a component
        // becomes its owner.
        added->logicalParent_ = this;
        if (added->owner_ == nullptr) {
            added->owner_ = this;
        }
    }
    return added;
}

std::unique_ptr<Component> Component::Remove(Component* child) {
    return ComponentContainer::Remove(child);
}

void Component::RemoveAll() {
    ComponentContainer::RemoveAll();
}

bool Component::IsEnabled() const {
    // A component counts as disabled when it or any logical ancestor is deleted or disabled.
    for (const Component* c = this; c != nullptr; c = c->logicalParent_) {
        if ((c->flags_ & (FLAG_DELETED | FLAG_DISABLED)) != 0) {
            return false;
        }
    }
    return true;
}

bool Component::LiesInside(const Component* other) const {
    if (other == nullptr) {
        return false;
    }
    // The component itself counts as lying inside itself; the owner chain below also checks the
    // owner of each logical parent.
    for (const Component* c = this; c != nullptr; c = c->logicalParent_) {
        if (c == other) {
            return true;
        }
    }
    // Bounded walk: an ownership cycle must not hang the program.
    int guard = 0;
    for (const Component* c = this; c != nullptr && guard < 4096; c = c->owner_, ++guard) {
        if (c->owner_ == other) {
            return true;
        }
        if (c->logicalParent_ != nullptr && c->logicalParent_->owner_ == other) {
            return true;
        }
    }
    return false;
}

// An out-of-range index reads 0 instead of indexing outside the array.
std::uint32_t Component::Colour(int index) const {
    return index >= 0 && index < COLOR_COUNT ? colours_[std::size_t(index)] : 0;
}

bool Component::ColourIsExplicit(int index) const {
    return index >= 0 && index < COLOR_COUNT && explicitColours_[std::size_t(index)];
}

void Component::SetColour(int index, std::uint32_t colour, bool explicitly) {
    if (index < 0 || index >= COLOR_COUNT) {
        return;
    }
    colours_[std::size_t(index)] = colour;
    // ParseXML passes true, so ColourIsExplicit can tell document colours apart from defaults.
    explicitColours_[std::size_t(index)] = explicitly;
}

bool Component::RaiseEvent(std::int32_t type, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                           std::intptr_t p4) {
    return RaiseEventFor(this, id_, type, p1, p2, p3, p4);
}

bool Component::RaiseEventToRoot(std::int32_t type, std::intptr_t p1, std::intptr_t p2,
                                 std::intptr_t p3, std::intptr_t p4) {
    // A deleted component raises nothing toward the root.
    if (IsDeleted()) {
        return false;
    }
    return RaiseEventToRootFor(this, id_, type, p1, p2, p3, p4);
}

void Component::ModifyStyle(std::uint32_t add, std::uint32_t remove) {
    // The size is then set again to its current value so that the CET_SET_SIZE handling recomputes
    // the client rect for the new style.
    style_ = (style_ & ~remove) | add;
    ProcessEvent(MakeEvent(CET_STYLE_CHANGED));
    SetSize(width_, height_);
}

void Component::ModifyFlags(std::uint32_t add, std::uint32_t remove) {
    // Deletion and focus are the tree's bookkeeping, never set from outside.
    constexpr std::uint32_t internal = FLAG_DELETED | FLAG_FOCUSED;
    const std::uint32_t kept = flags_ & internal;
    // E.g. remove 0xFFFFFFFF with add FLAG_HIDDEN leaves FLAG_HIDDEN plus whichever deleted and
    // focused bits were already set.
    flags_ = (((flags_ & ~remove) | add) & ~internal) | kept;
    ProcessEvent(MakeEvent(CET_FLAGS_CHANGED));
}

// Converts between client and outer size: the edge widths of pieces 3 and 4 and the edge heights
// of pieces 1 and 6 are added or taken off. With a non-thin sunken edge, 2 per piece, a 100 x 50
// client grows to 104 x 54.
Point Component::AdjustSize(Point size, bool grow) {
    int w = EdgeWidth(3) + EdgeWidth(4);
    int h = EdgeHeight(1) + EdgeHeight(6);
    if (!grow) {
        w = -w;
        h = -h;
    }
    return Point{size.X + w, size.Y + h};
}

void Component::RecalcClientRect() {
    // The rect is in the component's own coordinates; with a thin edge a 100 x 50 component gives
    // (1, 1)-(99, 49).
    client_ = Rect{EdgeWidth(3), EdgeHeight(1), width_ - EdgeWidth(4), height_ - EdgeHeight(6)};
}

void Component::Update(float) {}

bool Component::IsInClient(Point p) const {
    // p is relative to the client's top-left corner; the right and bottom sides are exclusive.
    return p.X >= 0 && p.Y >= 0 && p.X < client_.Right - client_.Left &&
           p.Y < client_.Bottom - client_.Top;
}

bool Component::IsInside(Point p) const {
    return p.X >= 0 && p.Y >= 0 && p.X < width_ && p.Y < height_;
}

void Component::SetSize(int width, int height) {
    // This only sends CET_SET_SIZE; HandleOwnEvent stores the size unless the container's
    // processing handles the event first.
    ProcessEvent(MakeEvent(CET_SET_SIZE, width, height));
}

void Component::SetCaption(const std::string& caption) {
    // The caption travels beside the event: the record has no text field.
    pendingCaption_ = caption;
    ProcessEvent(MakeEvent(CET_SET_CAPTION));
}

int Component::EdgeWidth(int) const {
    // Every piece has the same width: 2 for a sunken or raised edge that is not thin, otherwise 1,
    // so even a component with no edge bits has a 1-pixel border.
    return (edge_ & (EDGE_SUNKEN | EDGE_RAISED)) != 0 && (edge_ & EDGE_THIN) == 0 ? 2 : 1;
}

int Component::EdgeHeight(int piece) const {
    // The qualified call keeps the height equal to the base width even when a subclass overrides
    // EdgeWidth.
    return Component::EdgeWidth(piece);
}

void Component::SetPosition(int x, int y) {
    ProcessEvent(MakeEvent(CET_SET_POSITION, x, y));
}

void Component::SetClientSize(int width, int height) {
    ProcessEvent(MakeEvent(CET_SET_CLIENT_SIZE, width, height));
}

void Component::Enable(bool enable) {
    ComponentEvent event = MakeEvent(CET_ENABLE);
    event.Value = enable ? 1 : 0;
    ProcessEvent(event);
}

void Component::SetVisible(bool visible) {
    if (visible) {
        ModifyFlags(0, FLAG_HIDDEN);
        return;
    }
    ModifyFlags(FLAG_HIDDEN, 0);
    Component* focused = GetFocus();
    // Hiding moves the focus away only when the focused component lies inside this one and a
    // parent exists; if the parent's next focusable is missing or disabled, focus stays where it
    // is.
    if (focused != nullptr && focused->LiesInside(this) && parent_ != nullptr) {
        Component* next = parent_->NextFocusable(focused, false);
        if (next != nullptr && next->IsEnabled()) {
            SetFocus(next);
        }
    }
}

void Component::SetEdge(std::uint32_t add, std::uint32_t remove) {
    edge_ = (edge_ & ~remove) | add;
    ProcessEvent(MakeEvent(CET_EDGE_CHANGED));
    // Like ModifyStyle, this re-sets the current size so the client rect reflects the new edge.
    SetSize(width_, height_);
}

void Component::AddHandler(std::int32_t type, OutputHandler handler) {
    std::vector<OutputHandler>& list = handlers_[type];
    // A handler already registered for the type is not added a second time.
    if (std::find(list.begin(), list.end(), handler) == list.end()) {
        list.push_back(handler);
    }
}

void Component::RemoveHandler(std::int32_t type, OutputHandler handler) {
    auto it = handlers_.find(type);
    if (it != handlers_.end()) {
        std::erase(it->second, handler);
    }
}

void Component::CenterInParent() {
    Rect area;
    if (logicalParent_ != nullptr) {
        area = logicalParent_->GetClientRect();
    } else if (parent_ != nullptr) {
        area = parent_->GetClientRect();
    } else {
        return;
    }
    // Uses only Right and Bottom of the area: a client rect 200 wide holding a 50-wide component
    // gives X = 75.
    SetPosition((area.Right - width_) / 2, (area.Bottom - height_) / 2);
}

void Component::PostClose(std::int32_t value) {
    // Without a parent, nothing is posted. The request is queued on the parent with this component
    // in Concerned rather than handled at once.
    if (parent_ == nullptr) {
        return;
    }
    ComponentEvent event = MakeEvent(CET_CLOSE_REQUEST);
    event.Value = value;
    event.Concerned = this;
    parent_->PostComponentEvent(event);
}

void Component::ReplaceFont(Zandrel::XFont* oldFont, Zandrel::XFont* newFont) {
    // Walks the whole subtree; only components whose font is exactly oldFont change.
    if (font_ == oldFont) {
        SetFont(newFont);
    }
    for (auto& child : children_) {
        child->ReplaceFont(oldFont, newFont);
    }
}

void Component::DumpTree(int depth) const {
    // Prints the children and their subtrees, not the component itself, with two spaces of indent
    // per level.
    std::string indent(std::size_t(std::max(depth, 0)) * 2, ' ');
    for (const auto& child : children_) {
        std::string line = indent + child->ClassName() + " - (" + child->GetCaption() + ")";
        if (child->HasFocus()) {
            line += " Focus";
        }
        if (!child->IsEnabled()) {
            line += " Disabled";
        }
        NRV::DebugPrint("%s", line.c_str());
        child->DumpTree(depth + 1);
    }
}

void Component::TakeFocusOnClick() {
    // Focus on click needs a parent, the enabled state and no FLAG_NO_CLICK_FOCUS.
    if (parent_ != nullptr && IsEnabled() && (flags_ & FLAG_NO_CLICK_FOCUS) == 0) {
        SetFocus(this);
    }
}

bool Component::ProcessEvent(const ComponentEvent& event) {
    // A deleted component refuses every event; HandleOwnEvent runs only when the container's
    // processing returns false.
    if (IsDeleted()) {
        return false;
    }
    DispatchScope scope;
    if (ComponentContainer::ProcessEvent(event)) {
        return true;
    }
    return HandleOwnEvent(event);
}

bool Component::HandleOwnEvent(const ComponentEvent& event) {
    const std::int32_t type = event.Type;
    // While the component is disabled, event types in 1..13 and 32..34 return false, so the caller
    // sees them as unhandled.
    if (!IsEnabled() && ((type >= 1 && type <= 13) || (type >= 32 && type <= 34))) {
        return false;
    }
    // While FLAG_PUSHED is set, the move started by CET_NC_MOUSE_UPDATE is running and most mouse
    // events are swallowed.
    const bool pushed = (flags_ & FLAG_PUSHED) != 0;
    auto raiseMouse = [&](std::int32_t outType) {
        return RaiseEventToRoot(outType, event.X, event.Y, event.Buttons, event.Value);
    };
    switch (type) {
    case CET_MOUSE_ENTER:
        RaiseEventToRoot(OET_MOUSE_ENTERED);
        return true;
    case CET_MOUSE_LEAVE:
        flags_ &= ~std::uint32_t(FLAG_MOUSE_OVER);
        RaiseEventToRoot(OET_MOUSE_LEFT);
        return true;
    case CET_MOUSE_UPDATE: {
        if (pushed) {
            return true;
        }
        // Entering is detected on the first update that falls inside the component;
        // CET_MOUSE_ENTER goes back through ProcessEvent, so the container's processing sees it
        // too.
        if (!IsMouseOver() && IsInside(Point{event.X, event.Y})) {
            flags_ |= FLAG_MOUSE_OVER;
            ComponentEvent enter = MakeEvent(CET_MOUSE_ENTER);
            enter.Buttons = event.Buttons;
            ProcessEvent(enter);
        }
        raiseMouse(OET_MOUSE_MOVED);
        ComponentContainer* root = GetRoot();
        // A drag starts on a move with the left button (bit 0) down, on a drag source, while no
        // drag runs. CET_DRAG_QUERY is tried first with dragQuery_ pointing at the local record;
        // if that yields nothing, OET_DRAG_START hands the record's address to the game. Whatever
        // ends up in Dragged is passed to StartDrag.
        if ((event.Buttons & 1) != 0 && (flags_ & FLAG_DRAG_SOURCE) != 0 &&
            root->DraggedComponent() == nullptr) {
            DragRecord record;
            record.Source = this;
            ComponentEvent query = MakeEvent(CET_DRAG_QUERY);
            query.Value = 0;
            // The query names the dragged component through the record.
            dragQuery_ = &record;
            bool answered = ProcessEvent(query) && record.Dragged != nullptr;
            // dragQuery_ is reset before record goes out of scope, so it never points at a dead
            // local.
            dragQuery_ = nullptr;
            if (!answered) {
                RaiseEventToRoot(OET_DRAG_START, reinterpret_cast<std::intptr_t>(&record));
            }
            if (record.Dragged != nullptr) {
                root->StartDrag(record.Dragged, this);
            }
        }
        return true;
    }
    case CET_MOUSE_WHEEL:
        if (!pushed) {
            raiseMouse(OET_MOUSE_WHEEL);
        }
        return true;
    case CET_LBUTTON_DOWN:
    case CET_RBUTTON_DOWN:
        // Only the left button waits while the component is moved: it is the
        // button doing the moving. A right press still reaches the game.
        if (pushed && type == CET_LBUTTON_DOWN) {
            return true;
        }
        raiseMouse(type == CET_LBUTTON_DOWN ? OET_LBUTTON_DOWN : OET_RBUTTON_DOWN);
        // A press that lands on a child leaves focus handling to that child.
        if (ChildAt(Point{event.X, event.Y}) == nullptr) {
            TakeFocusOnClick();
        }
        return true;
    case CET_LBUTTON_UP:
    case CET_RBUTTON_UP:
        if (!pushed) {
            raiseMouse(type == CET_LBUTTON_UP ? OET_LBUTTON_UP : OET_RBUTTON_UP);
        }
        return true;
    case CET_NC_MOUSE_UPDATE:
        if (pushed) {
            return true;
        }
        if (!IsMouseOver()) {
            flags_ |= FLAG_MOUSE_OVER;
            ComponentEvent enter = MakeEvent(CET_MOUSE_ENTER);
            enter.Buttons = event.Buttons;
            ProcessEvent(enter);
        }
        if (event.Buttons != 0) {
            TakeFocusOnClick();
        }
        // A left press on the non-client area of a movable component sets FLAG_PUSHED and
        // registers the component as moved, starting from the root's last mouse position.
        if ((event.Buttons & 1) != 0 && (flags_ & FLAG_MOVABLE) != 0) {
            flags_ |= FLAG_PUSHED;
            SetMovedComponent(this, GetRoot()->LastMousePosition());
        }
        return true;
    case CET_KEY_DOWN:
        RaiseEventToRoot(OET_KEY_DOWN, event.Key);
        // Key events are raised and then reported unhandled to the caller.
        return false;
    case CET_KEY_UP:
        RaiseEventToRoot(OET_KEY_UP, event.Key);
        return false;
    case CET_CHAR:
        RaiseEventToRoot(OET_CHAR, event.Key);
        return false;
    case CET_FOCUS_LOST:
        RaiseEvent(OET_FOCUS_LOST);
        return true;
    case CET_SET_SIZE:
        width_ = event.X;
        height_ = event.Y;
        RecalcClientRect();
        return true;
    case CET_SET_CLIENT_SIZE: {
        // The requested client size is grown by the edges into the outer size.
        Point size = AdjustSize(Point{event.X, event.Y}, true);
        width_ = size.X;
        height_ = size.Y;
        RecalcClientRect();
        return true;
    }
    case CET_SET_POSITION:
        x_ = event.X;
        y_ = event.Y;
        RaiseEvent(OET_MOVED, event.X, event.Y);
        return true;
    case CET_CLOSE:
        // A closing modal component first gives up modality, then announces its deletion toward
        // the root.
        if (GetRoot()->Modal() == this) {
            SetModal(nullptr);
        }
        RaiseEventToRoot(OET_DELETING);
        return true;
    case CET_ENABLE:
        if (event.Value != 0) {
            flags_ &= ~std::uint32_t(FLAG_DISABLED);
        } else {
            flags_ |= FLAG_DISABLED;
        }
        return true;
    case CET_SET_CAPTION:
        caption_ = pendingCaption_;
        return true;
    case CET_ADDED:
        RaiseEvent(OET_ADDED);
        return true;
    case CET_REMOVED:
        RaiseEvent(OET_REMOVED);
        return true;
    default:
        return false;
    }
}

void Component::ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment*) {
    // Positions and sizes far beyond any display are cut back, so that the
    // edge and layout arithmetic never leaves the 32-bit range.
    auto coordinate = [&](const char* name) {
        return std::clamp(ParseNumber(element.Attribute(name)), -MAX_COORDINATE, MAX_COORDINATE);
    };
    // Position and size come first because SetEdge and ModifyStyle re-set the current size; W and
    // H are read as a pair whenever W is present.
    SetPosition(coordinate("X"), coordinate("Y"));
    if (element.HasAttribute("W")) {
        SetSize(coordinate("W"), coordinate("H"));
    } else {
        SetSize(coordinate("Width"), coordinate("Height"));
    }
    SetCaption(element.Attribute("Caption"));
    SetID(ParseNumber(element.Attribute("ID")));
    // HottipID is -1 when the attribute is absent.
    SetHottipID(element.HasAttribute("HottipID") ? ParseNumber(element.Attribute("HottipID")) : -1);
    // A remove mask of all ones makes the document's value replace the bits entirely; for Flags,
    // the deleted and focused bits still survive.
    SetEdge(std::uint32_t(ParseNumber(element.Attribute("Edge"))), 0xFFFFFFFFu);
    ModifyFlags(std::uint32_t(ParseNumber(element.Attribute("Flags"))), 0xFFFFFFFFu);
    if (element.HasAttribute("Style")) {
        ModifyStyle(std::uint32_t(ParseNumber(element.Attribute("Style"))), 0xFFFFFFFFu);
    }
    if (element.HasAttribute("TextAlignment")) {
        SetTextAlignment(ParseNumber(element.Attribute("TextAlignment")));
    }
    // Only a negative word disables or hides; any other value keeps the component enabled and
    // visible.
    if (element.HasAttribute("Enabled") && IsNegativeWord(element.Attribute("Enabled"))) {
        Enable(false);
    }
    if (element.HasAttribute("Visible") && IsNegativeWord(element.Attribute("Visible"))) {
        SetVisible(false);
    }
    // The client rect is recomputed once edge, style and flags are final.
    SetSize(width_, height_);
    for (const ColourAttribute& colour : kColourAttributes) {
        if (element.HasAttribute(colour.name)) {
            SetColour(colour.index, ParseHexNumber(element.Attribute(colour.name)), true);
        }
    }
}

// Writes Width and Height, never W and H, writes the bit sets as signed decimals, and writes no
// colours; a Class already on the element is kept.
void Component::WriteXML(NRV::Strings::XMLElement& element) const {
    element.SetAttribute("ID", std::to_string(id_));
    element.SetAttribute("HottipID", std::to_string(hottipId_));
    if (!element.HasAttribute("Class")) {
        element.SetAttribute("Class", "Component");
    }
    element.SetAttribute("X", std::to_string(x_));
    element.SetAttribute("Y", std::to_string(y_));
    element.SetAttribute("Width", std::to_string(width_));
    element.SetAttribute("Height", std::to_string(height_));
    element.SetAttribute("Caption", caption_);
    element.SetAttribute("Edge", std::to_string(std::int32_t(edge_)));
    element.SetAttribute("Style", std::to_string(std::int32_t(style_)));
    element.SetAttribute("Flags", std::to_string(std::int32_t(flags_)));
    element.SetAttribute("TextAlignment", std::to_string(textAlignment_));
}

} // namespace GUI
