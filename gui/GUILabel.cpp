/*
 * Implements the text label. The constructor removes raised and sunken edges, takes the label out
 * of the tab order and click focus, and records its creation time as the last click. ProcessEvent
 * detects left presses from mouse updates and raises the double-click event. DisplayContent draws
 * the caption inside the area shrunk by the margins.
 */
#include "gui/GUILabel.h"

#include "gui/ComponentDisplayer.h"
#include "platform/Clock.h"
#include "platform/SystemSettings.h"
#include "plugins/XRenderer.h"

namespace GUI {

GUILabel::GUILabel(int x, int y, int width, int height, const std::string& caption,
                   std::int32_t alignment, std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "Label";
    caption_ = caption;
    edge_ &= ~std::uint32_t(EDGE_RAISED | EDGE_SUNKEN);
    flags_ |= FLAG_NO_CLICK_FOCUS;
    flags_ &= ~std::uint32_t(FLAG_TAB_STOP);
    textAlignment_ = alignment;
    lastClick_ = Platform::Clock::TickCount();
    RecalcClientRect();
}

bool GUILabel::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    if (!IsVisible() && !IsEnabled()) {
        return true;
    }
    if (event.Type == CET_MOUSE_UPDATE) {
        // A press counts only on the update where bit 0 goes from up to down, so holding the
        // button does not repeat it.
        if ((event.Buttons & 1) == 0) {
            leftWasUp_ = true;
        } else if (leftWasUp_) {
            leftWasUp_ = false;
            DispatchScope scope;
            std::uint32_t now = Platform::Clock::TickCount();
            // Unsigned subtraction keeps the interval right across a tick wrap. Each press becomes
            // the new first click, so three quick presses raise two events; the press is consumed
            // either way.
            if (now - lastClick_ <= Platform::SystemSettings::DoubleClickTime()) {
                RaiseEventToRoot(OET_LABEL_DOUBLE_CLICKED);
            }
            lastClick_ = now;
            return true;
        }
    }
    return GUIComponent::ProcessEvent(event);
}

void GUILabel::DisplayContent(ComponentDisplayer& displayer, int x, int y) {
    if (displayer.Renderer() != nullptr) {
        displayer.Renderer()->SetBlendMode(3);
    }
    if (font_ == nullptr) {
        return;
    }
    Rect area = GetClientRect();
    area.Left += margins.Left;
    area.Top += margins.Top;
    area.Right -= margins.Right;
    area.Bottom -= margins.Bottom;
    if ((style_ & 0x1) != 0) {
        displayer.DrawTextScaled(font_, x, y, caption_, textAlignment_, Colour(8), &area,
                                 textScale);
    } else {
        displayer.DrawText(font_, x, y, caption_, textAlignment_, Colour(8), &area);
    }
}

} // namespace GUI
