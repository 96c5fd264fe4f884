/*
 * Builds a scroll bar from two arrow buttons and a slider, which it creates as children and lays
 * out along its length. It maps its min..max range onto the slider's 0-based range, so the bar's
 * value is always the slider's value plus min. The range and the visible area size the slider's
 * thumb. Keys, the wheel and the arrow buttons step the slider, and the slider's change events
 * come back through the output-event handler, which re-raises them to the root as scroll-bar
 * changes.
 */
#include "gui/GUIScrollBar.h"

#include "gui/GUIButton.h"
#include "gui/GUISlider.h"
#include "gui/NumberSyntax.h"
#include "util/XMLElement.h"

#include <algorithm>
#include <string>

namespace GUI {

GUIScrollBar::GUIScrollBar(int x, int y, int width, int height, std::uint32_t style,
                           std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "Scrollbar";
    style_ = style;
    flags_ |= FLAG_TAB_STOP;
    // Add returns the added child, which is kept here as a typed pointer for layout and for
    // checking event raisers.
    back_ = static_cast<GUIButton*>(Add(std::make_unique<GUIButton>(0, 0, 0, 0, "", ID_BACK)));
    forward_ =
        static_cast<GUIButton*>(Add(std::make_unique<GUIButton>(0, 0, 0, 0, "", ID_FORWARD)));
    slider_ = static_cast<GUISlider*>(Add(std::make_unique<GUISlider>(
        0, 0, 0, 0, IsHorizontal() ? GUISlider::STYLE_HORIZONTAL : 0, ID_SLIDER)));
    // The children are not tab stops, so focus lands on the bar itself. The bar listens to each
    // child, so their button and slider events reach its output-event handler.
    for (Component* child : {static_cast<Component*>(back_), static_cast<Component*>(forward_),
                             static_cast<Component*>(slider_)}) {
        child->ModifyFlags(0, FLAG_TAB_STOP);
        child->AddListener(this);
    }
    slider_->SetEdge(EDGE_NO_BACKGROUND, 0);
    Layout();
    UpdateIcons();
}

GUIScrollBar::~GUIScrollBar() {
    // Unregisters from each child, matching the AddListener calls made in the constructor.
    for (Component* child : {static_cast<Component*>(back_), static_cast<Component*>(forward_),
                             static_cast<Component*>(slider_)}) {
        child->RemoveListener(this);
    }
}

void GUIScrollBar::Layout() {
    const int w = client_.Right - client_.Left;
    const int h = client_.Bottom - client_.Top;
    // The arrow size d is 20 pixels, shrunk to the client's shorter side and never negative.
    // Example, a vertical 16x100 client: d = 16, the buttons sit at 0 and 84, and the slider sits
    // at 16 with height 68.
    const int d = std::max(0, std::min({20, w, h}));
    if (IsHorizontal()) {
        back_->SetPosition(0, 0);
        back_->SetSize(d, h);
        forward_->SetPosition(w - d, 0);
        forward_->SetSize(d, h);
        slider_->SetPosition(d, 0);
        slider_->SetSize(std::max(0, w - 2 * d), h);
    } else {
        back_->SetPosition(0, 0);
        back_->SetSize(w, d);
        forward_->SetPosition(0, h - d);
        forward_->SetSize(w, d);
        slider_->SetPosition(0, d);
        slider_->SetSize(w, std::max(0, h - 2 * d));
    }
}

void GUIScrollBar::UpdateIcons() {
    // Custom sections 0 and 1 give the vertical arrow icons, and 2 and 3 the horizontal ones. A
    // missing section leaves that button's icon as it was.
    const int first = IsHorizontal() ? 2 : 0;
    if (const Zandrel::tImageSection* s = CustomSection(first)) {
        back_->SetCustomSection(CUSTOM_SECTION_ICON, *s);
    }
    if (const Zandrel::tImageSection* s = CustomSection(first + 1)) {
        forward_->SetCustomSection(CUSTOM_SECTION_ICON, *s);
    }
}

void GUIScrollBar::SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t visible) {
    // Kept small enough that sums and differences of the three stay in range.
    constexpr std::int32_t limit = 1 << 28;
    min_ = std::clamp(minimum, -limit, limit);
    max_ = std::clamp(maximum, -limit, limit);
    visible = std::clamp(visible, -limit, limit);
    // A zero visible area becomes 20.
    visible_ = visible == 0 ? 20 : visible;
    // Computed in 64 bits. The slider gets range max-min and a thumb of visible/(visible+max-min)
    // of its length. Example: min 0, max 80, visible 20, slider length 200 gives thumb =
    // 20*200/100 = 40.
    const std::int64_t span = std::int64_t(visible_) + max_ - min_;
    // A span of zero, where visible equals min minus max, would divide by zero, so the slider gets
    // an empty range instead.
    if (span == 0) {
        slider_->SetRange(0, 0);
        return;
    }
    slider_->SetRange(max_ - min_, std::int32_t(std::int64_t(visible_) * slider_->Length() / span));
}

void GUIScrollBar::ApplyVisibleArea() {
    // An empty range leaves the slider untouched, which also avoids dividing by zero below.
    if (max_ == min_) {
        return;
    }
    // Here the slider's range shrinks by the visible area, and the thumb is
    // length*visible/(max-min). Example: min 0, max 100, visible 25, length 200 gives range 75 and
    // thumb 50.
    slider_->SetRange(max_ - min_ - visible_,
                      std::int32_t(std::int64_t(slider_->Length()) * visible_ / (max_ - min_)));
}

void GUIScrollBar::SetVisibleArea(std::int32_t visible) {
    visible_ = std::clamp(visible, -(1 << 28), 1 << 28);
    ApplyVisibleArea();
}

void GUIScrollBar::SetValue(std::int32_t position) {
    // Clamped between the smaller and the larger bound so a reversed range works too. The slider
    // stores the offset from min.
    position = std::clamp(position, std::min(min_, max_), std::max(min_, max_));
    slider_->SetValue(position - min_);
}

std::int32_t GUIScrollBar::GetValue() const {
    return slider_->GetValue() + min_;
}

bool GUIScrollBar::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    if (!IsVisible() && !IsEnabled()) {
        return true;
    }
    DispatchScope scope;
    switch (event.Type) {
    case CET_MOUSE_WHEEL:
        // The wheel value is scaled by the wheel step and signed by Direction, so it moves the
        // same way for reversed ranges. An empty range ignores the wheel but still consumes the
        // event.
        if (min_ != max_) {
            slider_->Step(event.Value * wheelStep_ * Direction());
        }
        return true;
    case CET_KEY_DOWN: {
        // Down and page down move toward max, up and page up toward min, and the page keys move by
        // 10. Home and End jump to the smaller and the larger bound. Other keys fall through to
        // the base handler.
        switch (event.Key) {
        case KEY_DOWN:
        case KEY_NUMPAD2:
            Step(Direction());
            return true;
        case KEY_UP:
        case KEY_NUMPAD8:
            Step(-Direction());
            return true;
        case KEY_PAGE_DOWN:
        case KEY_NUMPAD3:
            Step(10 * Direction());
            return true;
        case KEY_PAGE_UP:
        case KEY_NUMPAD9:
            Step(-10 * Direction());
            return true;
        case KEY_HOME:
        case KEY_NUMPAD7:
            SetValue(std::min(min_, max_));
            return true;
        case KEY_END:
        case KEY_NUMPAD1:
            SetValue(std::max(min_, max_));
            return true;
        default:
            break;
        }
        break;
    }
    case CET_SET_SIZE: {
        // The base handler runs first so Layout reads the new client size; the thumb is then
        // resized for the new slider length.
        bool result = GUIComponent::ProcessEvent(event);
        Layout();
        ApplyVisibleArea();
        return result;
    }
    case CET_STYLE_CHANGED:
        // Passes the slider's horizontal bit as a bit to set when the bar is horizontal and as a
        // bit to clear otherwise.
        slider_->ModifyStyle(IsHorizontal() ? GUISlider::STYLE_HORIZONTAL : 0,
                             IsHorizontal() ? 0 : GUISlider::STYLE_HORIZONTAL);
        UpdateIcons();
        break;
    case CET_CUSTOM_SECTION_CHANGED:
        UpdateIcons();
        break;
    default:
        break;
    }
    return GUIComponent::ProcessEvent(event);
}

bool GUIScrollBar::ProcessEvent(const OutputEvent& event) {
    if (event.Type == OET_BUTTON_PUSHED) {
        // The arrow buttons step the slider one unit: back toward min, forward toward max.
        if (event.Raiser == back_) {
            slider_->Step(-Direction());
        } else if (event.Raiser == forward_) {
            slider_->Step(Direction());
        }
    } else if (event.Type == OET_SLIDER_CHANGED && event.Raiser == slider_) {
        // Re-raised with min added back, giving the bar's own position.
        RaiseEventToRoot(OET_SCROLLBAR_CHANGED, slider_->GetValue() + min_);
    }
    // Returns false for every output event, whether handled or not.
    return false;
}

void GUIScrollBar::ParseXML(const NRV::Strings::XMLElement& element,
                            NRV::IEnvironment* environment) {
    GUIComponent::ParseXML(element, environment);
    // A VisibleArea that parses to zero becomes 20 in SetRange.
    SetRange(ParseNumber(element.Attribute("Min")), ParseNumber(element.Attribute("Max")),
             ParseNumber(element.Attribute("VisibleArea")));
}

void GUIScrollBar::WriteXML(NRV::Strings::XMLElement& element) const {
    GUIComponent::WriteXML(element);
    // Writes the stored, clamped values, so a zero visible area read from XML is written back as
    // 20.
    element.SetAttribute("Min", std::to_string(min_));
    element.SetAttribute("Max", std::to_string(max_));
    element.SetAttribute("VisibleArea", std::to_string(visible_));
}

} // namespace GUI
