#pragma once

// A push button. Its state lives in the style: 0x1 pushed (held down), 0x2
// mouse over without a button held, 0x4 pressed with the mouse (capture
// held); a negative style (bit 31) makes a flat button without edges.
// Every output event carries the button's user value in Param1.
//
// A click (OET_BUTTON_PUSHED, raised to the root) comes from releasing the
// left button over the pushed button, from Enter at once, or from Space on
// its release. Pressing and then leaving raises OET_BUTTON_UP; coming back
// with the button still held pushes it again.

#include "gui/GUIComponent.h"

#include <string>

namespace GUI {

class GUIButton : public GUIComponent {
public:
    static constexpr std::uint32_t STYLE_PUSHED = 0x1;
    static constexpr std::uint32_t STYLE_HOVER = 0x2;
    static constexpr std::uint32_t STYLE_MOUSE_PRESSED = 0x4;
    static constexpr std::uint32_t STYLE_FLAT = 0x80000000u;

    GUIButton(int x = 0, int y = 0, int width = 0, int height = 0, const std::string& caption = {},
              std::int32_t id = 0, std::uint32_t style = 0);

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    void DisplayContent(ComponentDisplayer& displayer, int x, int y) override;

    bool IsPushed() const { return (style_ & STYLE_PUSHED) != 0; }
    // How far caption and icon move while pushed.
    Point pushedOffset{1, 1};

private:
    void Click();
};

} // namespace GUI
