/*
 * Keeps a slider's value and its thumb position in step. SetValue clamps the value between 0 and
 * the full length and derives the thumb from it. SetThumbPos clamps the thumb into the free length
 * and derives the value from it. Both raise a change event only when the value differs. SetRange
 * re-places the thumb for the current value. Mouse input drags the thumb or pages by a tenth of
 * the length. Drawing tiles custom sections over the thumb and then outlines it.
 */
#include "gui/GUISlider.h"

#include "gui/ComponentDisplayer.h"
#include "gui/NumberSyntax.h"
#include "plugins/XRenderer.h"
#include "util/XMLElement.h"

#include <algorithm>
#include <string>

namespace GUI {

GUISlider::GUISlider(int x, int y, int width, int height, std::uint32_t style, std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "Slider";
    style_ = style;
    flags_ |= FLAG_TAB_STOP;
    // The height seeds the full length; the thumb length takes the height, or 20 when the height
    // is zero.
    fullLength_ = height;
    sliderLength_ = height == 0 ? 20 : height;
}

void GUISlider::SetValue(std::int32_t value) {
    // The clamp bounds are ordered by the sign of the full length. Example: full length 100,
    // length 120, slider length 20: a value of 50 gives thumb 100*50/100 = 50.
    value =
        fullLength_ >= 0 ? std::clamp(value, 0, fullLength_) : std::clamp(value, fullLength_, 0);
    // A zero full length pins the thumb at 0 and avoids a division by zero.
    thumb_ = fullLength_ == 0
                 ? 0
                 : std::int32_t(std::int64_t(Length() - sliderLength_) * value / fullLength_);
    // When the value is unchanged no event is raised, though the thumb may still have moved.
    if (value != value_) {
        value_ = value;
        RaiseEventToRoot(OET_SLIDER_CHANGED, value);
    }
}

void GUISlider::SetThumbPos(std::int32_t position) {
    const std::int32_t room = Length() - sliderLength_;
    // room is negative when the thumb is longer than the slider, and the upper bound is then 0.
    // Example: length 220, slider 20, full 100: position 50 gives value 50*100/200 = 25.
    position = std::clamp(position, 0, std::max(room, 0));
    const std::int32_t value =
        room == 0 ? 0 : std::int32_t(std::int64_t(position) * fullLength_ / room);
    // The thumb keeps the exact pixel position rather than one recomputed from the value.
    thumb_ = position;
    if (value != value_) {
        value_ = value;
        RaiseEventToRoot(OET_SLIDER_CHANGED, value);
    }
}

void GUISlider::SetRange(std::int32_t fullLength, std::int32_t sliderLength) {
    fullLength_ = fullLength;
    // A zero thumb length becomes 20, or 0 for an empty range.
    if (sliderLength == 0) {
        sliderLength = fullLength != 0 ? 20 : 0;
    }
    sliderLength_ = sliderLength;
    // Places the thumb for the new lengths from the current value and goes through SetThumbPos, so
    // rounding may shift the value and raise a change event.
    SetThumbPos(fullLength_ == 0
                    ? 0
                    : std::int32_t(std::int64_t(Length() - sliderLength_) * value_ / fullLength_));
}

Rect GUISlider::GetThumbRect() const {
    // With an empty range the thumb covers the whole slider.
    if (fullLength_ == 0) {
        return Rect{0, 0, width_, height_};
    }
    if (IsHorizontal()) {
        return Rect{thumb_, 0, thumb_ + sliderLength_, height_};
    }
    return Rect{0, thumb_, width_, thumb_ + sliderLength_};
}

bool GUISlider::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    if (!IsVisible() || !IsEnabled()) {
        return true;
    }
    DispatchScope scope;
    // Coordinate along the slider's axis, used for dragging and paging.
    const std::int32_t along = IsHorizontal() ? event.X : event.Y;
    const bool dragging = (style_ & STYLE_DRAGGING) != 0;
    switch (event.Type) {
    case CET_MOUSE_UPDATE:
        // While dragging with the left button held, the thumb follows the mouse, keeping the
        // grabbed point under it.
        if ((event.Buttons & 1) != 0 && dragging) {
            SetThumbPos(along - dragOffset_);
        }
        break;
    case CET_MOUSE_WHEEL:
        if (IsMouseOver()) {
            // The wheel moves the value, not the thumb pixels, by the wheel value times the wheel
            // step.
            Step(event.Value * wheelStep_);
        }
        break;
    case CET_LBUTTON_DOWN:
        if (IsMouseOver() && !dragging) {
            Rect thumb = GetThumbRect();
            // A press on the thumb captures the mouse and starts a drag, remembering where on the
            // thumb it was grabbed. A press elsewhere pages toward the click by a tenth of the
            // length, at least 1. Example: length 150 gives a page of 15 value units.
            if (event.X >= thumb.Left && event.X < thumb.Right && event.Y >= thumb.Top &&
                event.Y < thumb.Bottom) {
                SetCapture(this);
                style_ |= STYLE_DRAGGING;
                dragOffset_ = fullLength_ == 0 ? 0 : along - thumb_;
            } else {
                const std::int32_t page = std::max(Length() / 10, 1);
                const std::int32_t start = IsHorizontal() ? thumb.Left : thumb.Top;
                Step(along < start ? -page : page);
            }
        }
        break;
    case CET_LBUTTON_UP:
        // Releasing ends a drag: it raises the release event, clears the drag bit and releases
        // capture.
        if (dragging) {
            RaiseEvent(OET_SLIDER_RELEASED);
            style_ &= ~STYLE_DRAGGING;
            ReleaseCapture();
        }
        break;
    default:
        break;
    }
    return GUIComponent::ProcessEvent(event);
}

void GUISlider::DisplayContent(ComponentDisplayer& displayer, int x, int y) {
    Zandrel::XRenderer* renderer = displayer.Renderer();
    // Custom section 9 is the knob picture. Its height resets the thumb length so thumb and
    // picture match, and the knob is drawn at the thumb's offset along the axis.
    if (const Zandrel::tImageSection* knob = CustomSection(9)) {
        if (knob->Height != sliderLength_) {
            SetRange(fullLength_, knob->Height);
        }
        if (renderer != nullptr && knob->Texture != nullptr) {
            int format = knob->Texture->Format();
            // For texture formats 2, 7, 8 and 9 the renderer gets blend mode 6 before the knob is
            // drawn.
            if (format == 2 || format == 7 || format == 8 || format == 9) {
                renderer->SetBlendMode(6);
            }
        }
        int dx = IsHorizontal() ? thumb_ : 0;
        int dy = IsHorizontal() ? 0 : thumb_;
        displayer.DrawSection(x + dx, y + dy, *knob, Colour(30), DisplayedWidth(*knob),
                              DisplayedHeight(*knob));
    }
    // Sections 29-31 (vertical) or 32-34 (horizontal) are head, middle and tail. All three must
    // exist for the thumb to be drawn from them.
    const int first = IsHorizontal() ? 32 : 29;
    const Zandrel::tImageSection* head = CustomSection(first);
    const Zandrel::tImageSection* middle = CustomSection(first + 1);
    const Zandrel::tImageSection* tail = CustomSection(first + 2);
    Rect thumb = GetThumbRect();
    if (head != nullptr && middle != nullptr && tail != nullptr) {
        if (renderer != nullptr) {
            renderer->SetBlendMode(1);
        }
        if (IsHorizontal()) {
            int from = thumb.Left + DisplayedWidth(*head);
            int to = thumb.Right - DisplayedWidth(*tail);
            displayer.DrawSection(x + thumb.Left, y + thumb.Top, *head, Colour(30),
                                  DisplayedWidth(*head), DisplayedHeight(*head));
            const int step = DisplayedWidth(*middle);
            // The middle piece is tiled from after the head to before the tail, with the last tile
            // cut to what remains. Example: from 10 to 45 with step 16 draws pieces of 16, 16 and
            // 3. A zero step draws no middle.
            for (int p = from; step > 0 && p < to; p += step) {
                int piece = std::min(step, to - p);
                displayer.DrawSection(x + p, y + thumb.Top,
                                      CutSection(*middle, piece, middle->Height), Colour(30), piece,
                                      DisplayedHeight(*middle));
            }
            displayer.DrawSection(x + to, y + thumb.Top, *tail, Colour(30), DisplayedWidth(*tail),
                                  DisplayedHeight(*tail));
        } else {
            int from = thumb.Top + DisplayedHeight(*head);
            int to = thumb.Bottom - DisplayedHeight(*tail);
            displayer.DrawSection(x + thumb.Left, y + thumb.Top, *head, Colour(30),
                                  DisplayedWidth(*head), DisplayedHeight(*head));
            const int step = DisplayedHeight(*middle);
            // Same tiling down the vertical axis, cutting the height of the last piece.
            for (int p = from; step > 0 && p < to; p += step) {
                int piece = std::min(step, to - p);
                displayer.DrawSection(x + thumb.Left, y + p,
                                      CutSection(*middle, middle->Width, piece), Colour(30),
                                      DisplayedWidth(*middle), piece);
            }
            displayer.DrawSection(x + thumb.Left, y + to, *tail, Colour(30), DisplayedWidth(*tail),
                                  DisplayedHeight(*tail));
        }
    }
    // The outline is drawn whether or not any picture exists.
    displayer.DrawBox(x + thumb.Left, y + thumb.Top, thumb.Right - thumb.Left,
                      thumb.Bottom - thumb.Top, Colour(13));
}

void GUISlider::ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) {
    GUIComponent::ParseXML(element, environment);
    // Both lengths are clamped to plus or minus 2^24 before SetRange.
    constexpr std::int32_t limit = 1 << 24;
    SetRange(std::clamp(ParseNumber(element.Attribute("FullLength")), -limit, limit),
             std::clamp(ParseNumber(element.Attribute("SliderLength")), -limit, limit));
}

void GUISlider::WriteXML(NRV::Strings::XMLElement& element) const {
    GUIComponent::WriteXML(element);
    // Written as stored, so a zero SliderLength read from XML comes back as 20 unless the range
    // was empty.
    element.SetAttribute("SliderLength", std::to_string(sliderLength_));
    element.SetAttribute("FullLength", std::to_string(fullLength_));
}

} // namespace GUI
