#pragma once

// A slider: a thumb that moves along the slider's length and stands for a
// value between 0 and the full length (which may be negative: then the
// value runs from the full length to 0). Style bit 31 makes it horizontal
// (length = width), otherwise vertical (length = height); style bit 0x1 is
// set while the thumb is dragged. The thumb is slider-length pixels long.
//
// Value and thumb position follow each other with integer arithmetic:
// thumb = (length - slider length) * value / full length, and back. Every
// change of the value raises OET_SLIDER_CHANGED (new value) to the root.

#include "gui/GUIComponent.h"

namespace GUI {

class GUISlider : public GUIComponent {
public:
    static constexpr std::uint32_t STYLE_DRAGGING = 0x1;
    static constexpr std::uint32_t STYLE_HORIZONTAL = 0x80000000u;

    GUISlider(int x = 0, int y = 0, int width = 0, int height = 0, std::uint32_t style = 0,
              std::int32_t id = 0);

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    void DisplayContent(ComponentDisplayer& displayer, int x, int y) override;
    void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) override;
    void WriteXML(NRV::Strings::XMLElement& element) const override;

    virtual Rect GetThumbRect() const;
    virtual void SetValue(std::int32_t value);
    virtual void SetThumbPos(std::int32_t position);
    virtual void Step(std::int32_t delta) { SetValue(value_ + delta); }
    virtual std::int32_t GetValue() const { return value_; }
    virtual std::int32_t GetSliderLength() const { return sliderLength_; }
    virtual void SetWheelStep(std::int32_t step) { wheelStep_ = step; }
    virtual std::int32_t GetWheelStep() const { return wheelStep_; }
    virtual void SetRange(std::int32_t fullLength, std::int32_t sliderLength);
    virtual std::int32_t GetFullLength() const { return fullLength_; }

    std::int32_t ThumbPos() const { return thumb_; }
    bool IsHorizontal() const { return (style_ & STYLE_HORIZONTAL) != 0; }
    // Width when horizontal, height otherwise.
    std::int32_t Length() const { return IsHorizontal() ? width_ : height_; }

private:
    std::int32_t value_ = 0;
    std::int32_t fullLength_ = 0;
    std::int32_t sliderLength_ = 0;
    std::int32_t thumb_ = 0;
    std::int32_t dragOffset_ = 0;
    std::int32_t wheelStep_ = 3;
};

} // namespace GUI
