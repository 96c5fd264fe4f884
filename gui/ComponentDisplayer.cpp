/*
 * Root of the GUI tree that turns input-service events into component events, keeps keyboard
 * focus, runs the per-frame update pass and holds the defaults new components start from. Raw
 * input enters through the tInputEvent ProcessEvent, which maps display pixels to GUI coordinates
 * and forwards to the component-event ProcessEvent. That overload handles keys against the focus
 * first, derives button edges from mouse updates, then leaves mouse routing to ComponentContainer.
 * UpdateAll walks every tree inside one DispatchScope and purges deletions only after that scope
 * closes. Construction makes this displayer current, and destruction restores the one before it.
 */
#include "gui/ComponentDisplayer.h"

#include "core/IEnvironment.h"
#include "gui/AssetLookup.h"
#include "input/XInput.h"
#include "platform/DebugOutput.h"
#include "platform/SystemSettings.h"

#include <cmath>
#include <limits>

namespace GUI {

namespace {

// The current displayer; each constructor saves the previous value in previousCurrent_, forming a
// chain the destructors unwind.
ComponentDisplayer* g_current = nullptr;

// The system value keeps red in the low byte; it is swapped into ARGB with full alpha, e.g.
// 0x00336699 gives r=0x99, g=0x66, b=0x33 and returns 0xFF996633.
std::uint32_t SystemColourArgb(int index) {
    std::uint32_t bgr = Platform::SystemSettings::SystemColor(index);
    std::uint32_t r = bgr & 0xFFu;
    std::uint32_t g = (bgr >> 8) & 0xFFu;
    std::uint32_t b = (bgr >> 16) & 0xFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

} // namespace

std::array<std::uint32_t, COLOR_COUNT> SystemDefaultColours() {
    std::array<std::uint32_t, COLOR_COUNT> colours{};
    for (int i = 0; i <= 24; ++i) {
        colours[std::size_t(i)] = SystemColourArgb(i);
    }
    for (int i = 25; i <= 29; ++i) {
        colours[std::size_t(i)] = SystemColourArgb(i + 1);
    }
    colours[30] = 0xFFFFFFFFu;
    colours[31] = 0xFF000000u;
    colours[32] = SystemColourArgb(8);
    colours[33] = SystemColourArgb(8);
    return colours;
}

ComponentDisplayer::ComponentDisplayer()
    : defaultColours_(SystemDefaultColours()),
      defaultSections_(DEFAULT_SECTION_COUNT, EmptySection()) {
    client_ = Rect{0, 0, displayWidth_, displayHeight_};
    RegisterStandardClasses(classes_);
    previousCurrent_ = g_current;
    g_current = this;
}

// Input is detached first, so no input event arrives while the children are removed. The current
// pointer is only restored when this displayer is still the current one, so a newer displayer that
// still lives stays current.
ComponentDisplayer::~ComponentDisplayer() {
    AttachInput(nullptr);
    // Children go while the displayer is still whole.
    RemoveAll();
    if (g_current == this) {
        g_current = previousCurrent_;
    }
}

ComponentDisplayer* ComponentDisplayer::Current() {
    return g_current;
}

// Attaching the same input again is a no-op, so the listener is never registered twice; the old
// input loses the listener before the new one gains it.
void ComponentDisplayer::AttachInput(Zandrel::XInput* input) {
    if (input_ == input) {
        return;
    }
    if (input_ != nullptr) {
        input_->RemoveListener(this);
    }
    input_ = input;
    if (input_ != nullptr) {
        input_->AddListener(this);
    }
}

void ComponentDisplayer::ServiceAdded(const std::string& name, NRV::IService* service) {
    if (name == "Input") {
        // A service named "Input" that is not an XInput casts to null, which detaches the current
        // input.
        AttachInput(dynamic_cast<Zandrel::XInput*>(service));
    }
}

void ComponentDisplayer::ServiceRemoved(const std::string& name, NRV::IService* service) {
    // Only the input this displayer is attached to is detached; removing some other service under
    // the same name leaves the attachment alone.
    if (name == "Input" && service != nullptr &&
        dynamic_cast<Zandrel::XInput*>(service) == input_) {
        AttachInput(nullptr);
    }
}

void ComponentDisplayer::OnRegistered() {
    if (NRV::IEnvironment* environment = Environment()) {
        // Picks up an input service that was registered before this displayer, since ServiceAdded
        // is not called for it.
        if (NRV::IService* input = environment->GetService("Input")) {
            AttachInput(dynamic_cast<Zandrel::XInput*>(input));
        }
    }
}

void ComponentDisplayer::OnUnregistered() {
    AttachInput(nullptr);
}

void ComponentDisplayer::SetDefaultFont(Zandrel::XFont* font) {
    defaultFont_ = font;
}

std::uint32_t ComponentDisplayer::DefaultColour(int index) const {
    // Out-of-range indices read as 0 instead of failing.
    return index >= 0 && index < COLOR_COUNT ? defaultColours_[std::size_t(index)] : 0;
}

void ComponentDisplayer::SetDefaultColour(int index, std::uint32_t colour) {
    if (index >= 0 && index < COLOR_COUNT) {
        defaultColours_[std::size_t(index)] = colour;
    }
}

const Zandrel::tImageSection& ComponentDisplayer::DefaultSection(int slot) const {
    // Out-of-range slots get one shared empty section, so the returned reference stays valid.
    static const Zandrel::tImageSection empty = EmptySection();
    return slot >= 0 && slot < DEFAULT_SECTION_COUNT ? defaultSections_[std::size_t(slot)] : empty;
}

void ComponentDisplayer::SetDefaultSection(int slot, const Zandrel::tImageSection& section) {
    if (slot >= 0 && slot < DEFAULT_SECTION_COUNT) {
        defaultSections_[std::size_t(slot)] = section;
    }
}

Zandrel::XTexture* ComponentDisplayer::LookUpImage(const std::string& name) const {
    // A lookup set through SetImageLookup takes precedence over the asset loader.
    if (imageLookup_) {
        return imageLookup_(name);
    }
    return LookUpTexture(Environment(), name);
}

bool ComponentDisplayer::ProcessNotification(const std::string& message, NRV::IService*) {
    // Other messages are reported as not handled; "AssetsLoaded" counts as handled even when no
    // loader exists or the font is missing, and in that case the default font stays as it was.
    if (message != "AssetLoader.AssetsLoaded") {
        return false;
    }
    if (!HasAssetLoader(Environment())) {
        NRV::DebugPrint("CAbstractComponentDisplayer No AssetLoader found");
        return true;
    }
    if (Zandrel::XFont* font = LookUpFont(Environment(), "GUI.Default")) {
        SetDefaultFont(font);
    }
    return true;
}

void ComponentDisplayer::SetDisplaySize(int width, int height) {
    displayWidth_ = width;
    displayHeight_ = height;
    // A zero width or height is stored but changes neither the client area nor sends an event.
    if (width == 0 || height == 0) {
        return;
    }
    // A virtual size wins: display 1280x720 with virtual 640x360 gives client 640x360 and a resize
    // event with X=640, Y=360.
    Point size = virtualWidth_ > 0 && virtualHeight_ > 0 ? Point{virtualWidth_, virtualHeight_}
                                                         : Point{width, height};
    client_ = Rect{0, 0, size.X, size.Y};
    ComponentEvent event;
    event.Type = CET_DISPLAY_RESIZED;
    event.X = size.X;
    event.Y = size.Y;
    ProcessEvent(event);
}

void ComponentDisplayer::SetVirtualSize(int width, int height) {
    virtualWidth_ = width;
    virtualHeight_ = height;
    // Sends no resize event, unlike SetDisplaySize.
    if (width > 0 && height > 0) {
        client_ = Rect{0, 0, width, height};
    } else {
        client_ = Rect{0, 0, displayWidth_, displayHeight_};
    }
}

Point ComponentDisplayer::DisplayToGui(Point p) const {
    // Without both a virtual and a display size the point passes unchanged. Otherwise, with
    // display 1280x720 and virtual 640x360, (1000, 500) becomes (500, 250); the product is taken
    // in 64 bits and the division truncates.
    if (virtualWidth_ <= 0 || virtualHeight_ <= 0 || displayWidth_ <= 0 || displayHeight_ <= 0) {
        return p;
    }
    return Point{int(std::int64_t(p.X) * virtualWidth_ / displayWidth_),
                 int(std::int64_t(p.Y) * virtualHeight_ / displayHeight_)};
}

bool ComponentDisplayer::ProcessEvent(const Zandrel::tInputEvent& input) {
    // Blocked input returns false here, while the component-event overload reports true.
    if (inputBlocked_) {
        return false;
    }
    ComponentEvent event;
    auto unpack = [&](std::int32_t packed) {
        // X is the high 16 bits and Y the sign-extended low 16 bits, e.g. packed 0x0064FFFF gives
        // X=100, Y=-1, then both are scaled by DisplayToGui.
        Point p{packed >> 16, std::int32_t(std::int16_t(std::uint32_t(packed) & 0xFFFFu))};
        p = DisplayToGui(p);
        event.X = p.X;
        event.Y = p.Y;
    };
    switch (input.Type) {
    case Zandrel::IET_MOUSE_UPDATE:
        event.Type = CET_MOUSE_UPDATE;
        unpack(input.Param1);
        event.Buttons = input.Param2;
        break;
    case Zandrel::IET_MOUSEWHEEL_DOWN:
    case Zandrel::IET_MOUSEWHEEL_UP:
        event.Type = CET_MOUSE_WHEEL;
        unpack(input.Param1);
        event.Buttons = input.Param2;
        // The wheel direction travels in Value: down is 1, up is -1.
        event.Value = input.Type == Zandrel::IET_MOUSEWHEEL_DOWN ? 1 : -1;
        break;
    case Zandrel::IET_MAPPED_KEY_DOWN:
    case Zandrel::IET_MAPPED_KEY_UP:
        event.Type = input.Type == Zandrel::IET_MAPPED_KEY_DOWN ? CET_KEY_DOWN : CET_KEY_UP;
        event.Key = std::uint16_t(input.Param1);
        event.Value = input.Param2;
        break;
    case Zandrel::IET_CHAR:
        event.Type = CET_CHAR;
        event.Key = std::uint16_t(input.Param2);
        break;
    default:
        // Unmapped input types are reported as not handled and never reach the tree.
        return false;
    }
    return ProcessEvent(event);
}

bool ComponentDisplayer::FocusFirstStop() {
    // Walks from the top-most child down, but only the first visible, enabled, undeleted one is
    // asked; when it has no stop, lower components are not tried.
    for (std::size_t i = children_.size(); i-- > 0;) {
        Component* top = children_[i].get();
        if (top->IsDeleted() || !top->IsVisible() || !top->IsEnabled()) {
            continue;
        }
        Component* first = top->NextFocusable(nullptr, false);
        if (first == nullptr) {
            return false;
        }
        SetFocus(first);
        return true;
    }
    return false;
}

// The return value says whether keyboard handling decided the event; when it is true the event
// goes no further, and when false it falls on to the container routing.
bool ComponentDisplayer::ProcessKeyboard(const ComponentEvent& event, bool& handled) {
    Component* focused = focus_;
    if (focused == nullptr) {
        // Tab with nothing focused starts on the top screen's first stop,
        // so a screen can be worked without the mouse from the start.
        if (event.Type == CET_KEY_DOWN && event.Key == KEY_TAB && FocusFirstStop()) {
            handled = true;
            return true;
        }
        return false;
    }
    // A focused component under a disabled-flagged or hidden logical ancestor hands the key back
    // to the normal routing.
    for (Component* a = focused->LogicalParent(); a != nullptr; a = a->LogicalParent()) {
        if ((a->Flags() & FLAG_DISABLED) != 0 || !a->IsVisible()) {
            return false;
        }
    }
    handled = true;
    // Keys for a hidden or disabled focus are swallowed.
    if (!focused->IsVisible() || !focused->IsEnabled()) {
        return true;
    }
    if (event.Type == CET_KEY_DOWN && event.Key == KEY_TAB) {
        const bool backwards = (event.Value & MOD_SHIFT) != 0;
        Component* next = nullptr;
        if (focused->Parent() != nullptr) {
            next = focused->Parent()->NextFocusable(focused, backwards);
        }
        // When the parent's order gives none or the same component, the root-wide order is tried
        // next; when that fails too, Tab falls through to the focused component.
        if (next == nullptr || next == focused) {
            next = NextFocusable(focused, backwards);
        }
        if (next != nullptr && next != focused) {
            SetFocus(next);
            return true;
        }
    }
    // The focused component gets the key first; arrows only move focus when it did not take the
    // key.
    if (focused->ProcessEvent(event)) {
        return true;
    }
    if (event.Type == CET_KEY_DOWN) {
        // Directions are angles with up = 90 and right = 0, matching the angle FindDirectional
        // computes.
        int direction = -1;
        switch (event.Key) {
        case KEY_UP:
            direction = 90;
            break;
        case KEY_LEFT:
            direction = 180;
            break;
        case KEY_DOWN:
            direction = 270;
            break;
        case KEY_RIGHT:
            direction = 0;
            break;
        default:
            break;
        }
        // focus_ is read again because the focused component's handler may have changed or cleared
        // the focus.
        if (direction >= 0 && focus_ != nullptr) {
            if (Component* best = FindDirectional(focus_, direction)) {
                SetFocus(best);
            }
        }
    }
    return true;
}

// Compares centres in screen coordinates and picks the nearest candidate whose angle lies within
// 45 degrees of the direction. Distance is squared and starts at 100000, so centres about 316
// pixels or more away are never chosen. Example: focused centre (100, 100), candidate centre (100,
// 40): dx=0, dy=-60, the angle is 90 (y is flipped so up is positive), so Up accepts it at
// distance 3600.
Component* ComponentDisplayer::FindDirectional(Component* focused, int direction) {
    Rect from = ClientRectToScreen(Rect{0, 0, focused->Width(), focused->Height()},
                                   focused->LogicalParent());
    from.Left += focused->X();
    from.Right += focused->X();
    from.Top += focused->Y();
    from.Bottom += focused->Y();
    const double fx = (from.Left + from.Right) / 2.0;
    const double fy = (from.Top + from.Bottom) / 2.0;
    Component* best = nullptr;
    double bestDistance = 100000.0;

    auto measure = [&](Component* candidate) {
        if (candidate == focused) {
            return;
        }
        Rect r = ClientRectToScreen(Rect{0, 0, candidate->Width(), candidate->Height()},
                                    candidate->LogicalParent());
        double cx = r.Left + candidate->X() + candidate->Width() / 2.0;
        double cy = r.Top + candidate->Y() + candidate->Height() / 2.0;
        double dx = cx - fx;
        double dy = cy - fy;
        double distance = dx * dx + dy * dy;
        double angle = std::atan2(fy - cy, cx - fx) * 180.0 / 3.1415925;
        while (angle < 0) {
            angle += 360.0;
        }
        while (angle >= 360.0) {
            angle -= 360.0;
        }
        double difference = std::fabs(angle - direction);
        // The 315 bound covers the wrap at 0: with direction 0, an angle of 350 gives difference
        // 350 and is accepted.
        if ((difference <= 45.0 || difference >= 315.0) && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    // Containers that are neither tab stops nor disabled are searched
    // inside instead of being candidates themselves.
    std::vector<Component*> stack;
    // Pushed in reverse so the first child is popped first; with strict less-than, an earlier
    // candidate keeps ties.
    for (std::size_t i = children_.size(); i-- > 0;) {
        stack.push_back(children_[i].get());
    }
    while (!stack.empty()) {
        Component* c = stack.back();
        stack.pop_back();
        if (!c->IsVisible()) {
            continue;
        }
        // Hidden components are skipped with their subtree; disabled ones are measured themselves
        // without descending.
        if (c->IsEnabled() && (c->Flags() & FLAG_TAB_STOP) == 0) {
            for (std::size_t i = c->ChildCount(); i-- > 0;) {
                stack.push_back(c->Child(i));
            }
            continue;
        }
        measure(c);
    }
    return best;
}

bool ComponentDisplayer::ProcessEvent(const ComponentEvent& event) {
    if (inputBlocked_) {
        return true;
    }
    DispatchScope scope;
    // Keyboard events try the focus path first; when it declines they continue to the container
    // routing below.
    if (event.Type == CET_KEY_DOWN || event.Type == CET_KEY_UP || event.Type == CET_CHAR) {
        bool handled = false;
        if (ProcessKeyboard(event, handled)) {
            return handled;
        }
    }
    if (event.Type == CET_MOUSE_UPDATE) {
        const std::int32_t before = previousButtons_;
        const std::int32_t now = event.Buttons;
        // Stored before sending, so the nested ProcessEvent calls see the new button state.
        previousButtons_ = now;
        auto send = [&](std::int32_t type) {
            ComponentEvent button = event;
            button.Type = type;
            ProcessEvent(button);
        };
        // Bit 1 is the left button and bit 2 the right; a change produces its down or up event
        // ahead of the update itself, e.g. before=0, now=3 sends left down, then right down, then
        // the update.
        if ((now & 1) != 0 && (before & 1) == 0) {
            send(CET_LBUTTON_DOWN);
        } else if ((now & 1) == 0 && (before & 1) != 0) {
            send(CET_LBUTTON_UP);
        }
        if ((now & 2) != 0 && (before & 2) == 0) {
            send(CET_RBUTTON_DOWN);
        } else if ((now & 2) == 0 && (before & 2) != 0) {
            send(CET_RBUTTON_UP);
        }
    }
    return ComponentContainer::ProcessEvent(event);
}

// Depth-first: a component updates before its children, and its queued and posted events run only
// after the whole subtree has updated.
void ComponentDisplayer::UpdateTree(Component& component) {
    component.Update(elapsed_);
    for (std::size_t i = 0; i < component.ChildCount(); ++i) {
        UpdateTree(*component.Child(i));
    }
    component.NRV::EventListener<ComponentEvent>::ProcessQueuedEvents();
    component.ProcessPostedEvents();
}

void ComponentDisplayer::UpdateAll(float elapsed) {
    elapsed_ = elapsed;
    {
        DispatchScope scope;
        // The size is read on each pass, so top-level components added during the pass are updated
        // in the same frame.
        for (std::size_t i = 0; i < children_.size(); ++i) {
            UpdateTree(*children_[i]);
        }
        ProcessPostedEvents();
    }
    // Runs after the scope closes, so the dispatch depth can be 0 and pending deletions can
    // actually be destroyed.
    PurgeDeleted();
}

void ComponentDisplayer::PurgeDeleted() {
    DestroyPendingDeletions(true);
}

void ComponentDisplayer::CloseComponentByID(std::int32_t id) {
    CloseComponent(GetComponent(id));
}

void ComponentDisplayer::CloseComponent(Component* component) {
    if (component == nullptr) {
        return;
    }
    // Disabled and hidden at once, so the component takes no input and is not drawn while its
    // deletion is pending.
    component->Enable(false);
    component->SetVisible(false);
    // The logical parent is preferred over the container that holds the component.
    if (Component* parent = component->LogicalParent()) {
        parent->Delete(component);
    } else if (component->Parent() != nullptr) {
        component->Parent()->Delete(component);
    }
}

} // namespace GUI
