#pragma once

// A scroll bar: two arrow buttons (IDs -16 up or left, -14 down or right)
// and a slider (ID -15) between them, over the range min..max (either may be
// the larger) with a visible area that sizes the thumb. Style bit 31 makes
// it horizontal. Changes of the position raise OET_SCROLLBAR_CHANGED (the
// new position) to the root. The bar owns its three children and listens to
// their output events.

#include "gui/GUIComponent.h"

namespace GUI {

class GUIButton;
class GUISlider;

class GUIScrollBar : public GUIComponent {
public:
    static constexpr std::int32_t ID_BACK = -16;
    static constexpr std::int32_t ID_SLIDER = -15;
    static constexpr std::int32_t ID_FORWARD = -14;
    static constexpr std::uint32_t STYLE_HORIZONTAL = 0x80000000u;

    GUIScrollBar(int x = 0, int y = 0, int width = 0, int height = 0, std::uint32_t style = 0,
                 std::int32_t id = 0);
    ~GUIScrollBar() override;

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    bool ProcessEvent(const OutputEvent& event) override;
    void DisplayContent(ComponentDisplayer&, int, int) override {}
    void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) override;
    void WriteXML(NRV::Strings::XMLElement& element) const override;

    virtual void SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t visible);
    virtual void SetValue(std::int32_t position);
    virtual std::int32_t GetValue() const;
    virtual void SetWheelStep(std::int32_t step) { wheelStep_ = step; }
    virtual std::int32_t GetWheelStep() const { return wheelStep_; }
    virtual void Step(std::int32_t delta) { SetValue(GetValue() + delta); }
    virtual void SetVisibleArea(std::int32_t visible);
    virtual std::int32_t GetVisibleArea() const { return visible_; }

    std::int32_t Minimum() const { return min_; }
    std::int32_t Maximum() const { return max_; }
    bool IsHorizontal() const { return (style_ & STYLE_HORIZONTAL) != 0; }
    GUIButton* BackButton() const { return back_; }
    GUIButton* ForwardButton() const { return forward_; }
    GUISlider* Slider() const { return slider_; }

private:
    void Layout();
    void ApplyVisibleArea();
    void UpdateIcons();
    // +1 toward max, -1 toward min.
    std::int32_t Direction() const { return max_ < min_ ? -1 : 1; }

    std::int32_t min_ = 0;
    std::int32_t max_ = 100;
    std::int32_t visible_ = 0;
    std::int32_t wheelStep_ = 3;
    GUIButton* back_ = nullptr;
    GUIButton* forward_ = nullptr;
    GUISlider* slider_ = nullptr;
};

} // namespace GUI
