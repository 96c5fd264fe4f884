#pragma once

// A text label: draws its caption inside its client area shrunk by the
// margins, in colour 8, with its text alignment (style 0x1: scaled by the
// text scale). Clicks do not take the focus; two left clicks within the
// system double-click time raise OET_LABEL_DOUBLE_CLICKED (the label's
// creation counts as a first click).

#include "gui/GUIComponent.h"

#include <string>

namespace GUI {

class GUILabel : public GUIComponent {
public:
    GUILabel(int x = 0, int y = 0, int width = 0, int height = 0, const std::string& caption = {},
             std::int32_t alignment = 15, std::int32_t id = 0);

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    void DisplayContent(ComponentDisplayer& displayer, int x, int y) override;

    Rect margins;
    float textScale = 1.0f;

private:
    bool leftWasUp_ = false;
    std::uint32_t lastClick_ = 0;
};

} // namespace GUI
