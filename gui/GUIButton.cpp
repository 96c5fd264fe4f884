/*
 * A push button turns mouse and keyboard events into down, up and pushed outputs raised to the
 * root, and draws its face, caption, icon and focus frame. Its press state lives in the style_
 * bits STYLE_PUSHED, STYLE_HOVER and STYLE_MOUSE_PRESSED, which ProcessEvent sets and clears and
 * DisplayContent reads. Mouse releases, Enter and Space all finish through Click, which sends
 * CET_CLICKED back through ProcessEvent, so OET_BUTTON_PUSHED is raised in one place.
 * DisplayContent also swaps the edge between raised and sunken to follow the pushed state.
 */
#include "gui/GUIButton.h"

#include "gui/ComponentDisplayer.h"

namespace GUI {

// Text alignment 15 centres the caption both ways on a single line. Colour 1, the focus-frame
// colour, comes from the current displayer's default 15 when a displayer exists, otherwise from
// the button's own colour 15. The client rect is recalculated after the edge bits change.
GUIButton::GUIButton(int x, int y, int width, int height, const std::string& caption,
                     std::int32_t id, std::uint32_t style)
    : GUIComponent(x, y, width, height, id) {
    className_ = "Button";
    caption_ = caption;
    style_ = style;
    flags_ |= FLAG_TAB_STOP;
    textAlignment_ = 15;
    if ((style_ & STYLE_FLAT) == 0) {
        edge_ |= EDGE_RAISED;
    }
    ComponentDisplayer* displayer = ComponentDisplayer::Current();
    SetColour(1, displayer != nullptr ? displayer->DefaultColour(15) : Colour(15), false);
    SetColour(14, Colour(8), false);
    RecalcClientRect();
}

void GUIButton::Click() {
    ComponentEvent clicked;
    clicked.Type = CET_CLICKED;
    ProcessEvent(clicked);
}

// Deleted buttons ignore every event. Pushing and clicking require the button to be both enabled
// and visible.
bool GUIButton::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    DispatchScope scope;
    const bool active = IsEnabled() && IsVisible();
    bool handled = false;
    switch (event.Type) {
    // Entering with the left button held clears hover. If the press began on this button and it is
    // not pushed, it is pushed again and OET_BUTTON_DOWN is raised again.
    case CET_MOUSE_ENTER:
        if ((event.Buttons & 1) == 0) {
            style_ |= STYLE_HOVER;
        } else {
            style_ &= ~STYLE_HOVER;
        }
        if ((style_ & STYLE_MOUSE_PRESSED) != 0 && active && !IsPushed()) {
            RaiseEventToRoot(OET_BUTTON_DOWN, userValue_);
            style_ |= STYLE_PUSHED | STYLE_HOVER | STYLE_MOUSE_PRESSED;
        }
        break;
    case CET_MOUSE_LEAVE:
        // Leaving unpushes the button but keeps STYLE_MOUSE_PRESSED, so coming back while the
        // button is still held pushes it again.
        if (IsPushed()) {
            RaiseEventToRoot(OET_BUTTON_UP, userValue_);
            style_ &= ~STYLE_PUSHED;
        }
        break;
    case CET_LBUTTON_DOWN:
    case CET_NC_LBUTTON_DOWN:
        if (active && !IsPushed()) {
            RaiseEventToRoot(OET_BUTTON_DOWN, userValue_);
            style_ |= STYLE_PUSHED | STYLE_MOUSE_PRESSED;
            SetCapture(this);
        }
        break;
    case CET_LBUTTON_UP:
    case CET_NC_LBUTTON_UP:
        // Capture is released only for presses that came from the mouse. The button clicks only if
        // the pointer is still over it, otherwise it just raises up. The press bits are cleared
        // even when the button is inactive.
        if (active) {
            if ((style_ & STYLE_MOUSE_PRESSED) != 0) {
                ReleaseCapture();
            }
            if (IsPushed()) {
                if (IsMouseOver()) {
                    Click();
                } else {
                    RaiseEventToRoot(OET_BUTTON_UP, userValue_);
                }
            }
        }
        style_ &= ~(STYLE_PUSHED | STYLE_MOUSE_PRESSED);
        break;
    case CET_KEY_DOWN:
        if (active) {
            // Space pushes the button and clicks on key up; Enter clicks at once.
            if (event.Key == KEY_SPACE && !IsPushed()) {
                RaiseEventToRoot(OET_BUTTON_DOWN, userValue_);
                style_ |= STYLE_PUSHED;
                handled = true;
            } else if (event.Key == KEY_ENTER || event.Key == KEY_NUMPAD_ENTER) {
                Click();
                handled = true;
            }
        }
        break;
    case CET_KEY_UP:
        if (active && event.Key == KEY_SPACE && IsPushed()) {
            Click();
            style_ &= ~(STYLE_PUSHED | STYLE_MOUSE_PRESSED);
            handled = true;
        }
        break;
    case CET_STYLE_CHANGED:
        if ((style_ & STYLE_FLAT) != 0) {
            edge_ &= ~std::uint32_t(EDGE_RAISED | EDGE_SUNKEN);
            RecalcClientRect();
        }
        break;
    // Returns before the base class sees the event.
    case CET_CLICKED:
        RaiseEventToRoot(OET_BUTTON_PUSHED, userValue_);
        return true;
    default:
        break;
    }
    // Every other event also goes to the base class, and the results are ORed.
    const bool common = GUIComponent::ProcessEvent(event);
    return handled || common;
}

void GUIButton::DisplayContent(ComponentDisplayer& displayer, int x, int y) {
    // Flat buttons and thin edges keep their edge as it is.
    if ((style_ & STYLE_FLAT) == 0 && (edge_ & EDGE_THIN) == 0) {
        std::uint32_t wanted = IsPushed() ? EDGE_SUNKEN : EDGE_RAISED;
        if ((edge_ & (EDGE_SUNKEN | EDGE_RAISED)) != wanted) {
            edge_ = (edge_ & ~std::uint32_t(EDGE_SUNKEN | EDGE_RAISED)) | wanted;
            RecalcClientRect();
        }
    }
    const Zandrel::tImageSection* normal = CustomSection(10);
    const Zandrel::tImageSection* over = CustomSection(11);
    const Zandrel::tImageSection* pushed = CustomSection(12);
    const Zandrel::tImageSection* disabled = CustomSection(16);
    const Zandrel::tImageSection* face = nullptr;
    // A disabled section wins when the button is disabled; three-state faces need normal, over and
    // pushed all present; otherwise normal alone is used.
    if (!IsEnabled() && disabled != nullptr) {
        face = disabled;
    } else if (normal != nullptr && over != nullptr && pushed != nullptr) {
        face = IsPushed() ? pushed : (IsMouseOver() ? over : normal);
    } else if (normal != nullptr) {
        face = normal;
    }
    if (face != nullptr) {
        displayer.DrawSection(x, y, *face, Colour(30), DisplayedWidth(*face),
                              DisplayedHeight(*face));
    }
    Rect area = GetClientRect();
    if (font_ != nullptr) {
        Rect text = area;
        if (IsPushed()) {
            text.Left += pushedOffset.X;
            text.Right += pushedOffset.X;
            text.Top += pushedOffset.Y;
            text.Bottom += pushedOffset.Y;
        }
        // Text colour 17 is used when disabled, 20 on hover or focus, and 18 otherwise.
        std::uint32_t colour = Colour(18);
        if (!IsEnabled()) {
            colour = Colour(17);
        } else if (IsMouseOver() || HasFocus()) {
            colour = Colour(20);
        }
        displayer.DrawText(font_, x, y, caption_, 15, colour, &text);
    }
    if (const Zandrel::tImageSection* icon = CustomSection(CUSTOM_SECTION_ICON)) {
        // The icon moves one pixel down and right while the button is pushed.
        int shift = IsPushed() ? 1 : 0;
        displayer.DrawSection(x + shift, y + shift, *icon, Colour(30), DisplayedWidth(*icon),
                              DisplayedHeight(*icon));
    }
    if (HasFocus()) {
        // The frame runs from (1,1) to one pixel inside the client rect's right and bottom,
        // relative to x,y.
        displayer.DisplayFocusFrame(*this, x, y, Rect{1, 1, area.Right - 1, area.Bottom - 1});
    }
}

} // namespace GUI
