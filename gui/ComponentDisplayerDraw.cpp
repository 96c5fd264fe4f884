// The drawing half of the displayer: clipping, the per-frame display pass,
// edges and text.

#include "gui/ComponentDisplayer.h"
#include "gui/GUIScreen.h"
#include "gui/TextLayout.h"
#include "platform/DebugOutput.h"
#include "plugins/XRenderer.h"

#include <algorithm>

namespace GUI {

namespace {

// Returns the overlap of two rectangles by taking the larger left/top and the smaller
// right/bottom; for example {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Rectangles that do not
// overlap come out inverted, which IsEmpty reports as empty.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
}

// Zero width or height counts as empty, and so does an inverted rectangle left by Intersect.
bool IsEmpty(const Rect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

} // namespace

// Stores the clip in virtual coordinates after clamping it to the displayer's client area; for
// example x=-5, w=20 gives Left 0 and Right 15. The renderer viewport is changed only when there
// is a renderer and the clamped clip is not empty.
void ComponentDisplayer::SetClipRect(int x, int y, int w, int h) {
    Rect wanted{x, y, x + w, y + h};
    Rect clamped = Intersect(wanted, Rect{0, 0, client_.Right, client_.Bottom});
    clip_.clip = clamped;
    clip_.empty = IsEmpty(clamped);
    // An empty clip still replaces clip_, but the renderer keeps its previous viewport, so callers
    // test clip_.empty before drawing.
    if (renderer_ == nullptr || clip_.empty) {
        return;
    }
    Zandrel::tViewport viewport;
    viewport.X = clamped.Left;
    viewport.Y = clamped.Top;
    viewport.Width = clamped.Right - clamped.Left;
    viewport.Height = clamped.Bottom - clamped.Top;
    // Maps virtual to display pixels with integer arithmetic, multiplying before dividing; X=100
    // with virtual width 800 and display width 1600 gives 200. Fractions are truncated.
    if (virtualWidth_ > 0 && virtualHeight_ > 0) {
        viewport.X = viewport.X * displayWidth_ / virtualWidth_;
        viewport.Y = viewport.Y * displayHeight_ / virtualHeight_;
        viewport.Width = viewport.Width * displayWidth_ / virtualWidth_;
        viewport.Height = viewport.Height * displayHeight_ / virtualHeight_;
    }
    renderer_->SetViewport(viewport);
}

// Changes only the origin; the renderer viewport is left as it is.
void ComponentDisplayer::SetOffset(int x, int y) {
    clip_.offset = Point{x, y};
}

// Saves the current clip and offset so that a later PopClip can restore both after a component has
// been drawn.
void ComponentDisplayer::PushClip() {
    clipStack_.push_back(clip_);
}

// Pushes a state without making it current; it takes effect only when popped. Clamping to the
// client area happens at that point, inside SetClipRect.
void ComponentDisplayer::PushClipRect(int x, int y, int w, int h, int offsetX, int offsetY) {
    ClipState state;
    state.clip = Rect{x, y, x + w, y + h};
    state.offset = Point{offsetX, offsetY};
    state.empty = IsEmpty(state.clip);
    clipStack_.push_back(state);
}

// Does nothing on an empty stack. Restoring through SetClipRect makes the renderer viewport match
// the restored clip again; the offset is set afterwards because SetClipRect leaves it alone.
void ComponentDisplayer::PopClip() {
    if (clipStack_.empty()) {
        return;
    }
    ClipState state = clipStack_.back();
    clipStack_.pop_back();
    SetClipRect(state.clip.Left, state.clip.Top, state.clip.Right - state.clip.Left,
                state.clip.Bottom - state.clip.Top);
    clip_.offset = state.offset;
}

void ComponentDisplayer::GetClip(Rect& clip, Point& offset) const {
    clip = clip_.clip;
    offset = clip_.offset;
}

// Draws at the coordinates given, without adding clip_.offset, so callers pass absolute positions.
// Position and size are scaled in float without rounding, and all four corner colours are the
// same.
void ComponentDisplayer::DrawBox(int x, int y, int w, int h, std::uint32_t colour) {
    if (renderer_ == nullptr) {
        return;
    }
    float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
    if (virtualWidth_ > 0 && virtualHeight_ > 0) {
        float sx = float(displayWidth_) / float(virtualWidth_);
        float sy = float(displayHeight_) / float(virtualHeight_);
        fx *= sx;
        fw *= sx;
        fy *= sy;
        fh *= sy;
    }
    renderer_->DrawBox(fx, fy, fw, fh, colour, colour, colour, colour, 0);
}

// Drops zero and negative sizes, so bevel lines of very small rectangles (for example W-2 <= 0)
// simply draw nothing.
void ComponentDisplayer::DrawLine(int x, int y, int w, int h, std::uint32_t colour) {
    if (w > 0 && h > 0) {
        DrawBox(x, y, w, h, colour);
    }
}

// In the virtual-size path a negative w or h is replaced by the section's displayed size before
// scaling.
void ComponentDisplayer::DrawSection(int x, int y, const Zandrel::tImageSection& section,
                                     std::uint32_t colour, int w, int h, int) {
    if (renderer_ == nullptr) {
        return;
    }
    float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
    if (virtualWidth_ > 0 && virtualHeight_ > 0) {
        float sx = float(displayWidth_) / float(virtualWidth_);
        float sy = float(displayHeight_) / float(virtualHeight_);
        if (w < 0) {
            fw = float(DisplayedWidth(section));
        }
        if (h < 0) {
            fh = float(DisplayedHeight(section));
        }
        fx *= sx;
        fw *= sx;
        fy *= sy;
        fh *= sy;
    }
    renderer_->DrawSection(fx, fy, section, colour, fw, fh, 0);
}

// Updates every top-level child, including hidden ones and ones that are not GUIComponents, but
// draws only visible GUIComponents. The non-client part is drawn clipped to the whole component;
// the client part is drawn with its offset at the client origin. ClientRect is relative to the
// component, so a component at (10,20) with client {2,18,98,78} gets inner {12,38,108,98}.
void ComponentDisplayer::DisplayTopLevel(Component& component) {
    component.Update(elapsed_);
    auto* drawable = dynamic_cast<GUIComponent*>(&component);
    if (drawable == nullptr || !component.IsVisible()) {
        return;
    }
    PushClip();
    SetClipRect(component.X(), component.Y(), component.Width(), component.Height());
    SetOffset(component.X(), component.Y());
    drawable->DisplayNonClient(*this);
    const Rect& client = component.ClientRect();
    Rect inner{component.X() + client.Left, component.Y() + client.Top,
               component.X() + client.Right, component.Y() + client.Bottom};
    if (!IsEmpty(inner)) {
        SetClipRect(inner.Left, inner.Top, inner.Right - inner.Left, inner.Bottom - inner.Top);
        SetOffset(inner.Left, inner.Top);
        // The inner rectangle can be non-empty and still lie wholly outside the client area, and
        // clamping then leaves clip_ empty.
        if (!clip_.empty) {
            DisplayComponent(*drawable);
        }
    }
    PopClip();
}

// One whole frame: renderer state, a full-client clip, the background, then the top-level children
// in order, so later children are painted over earlier ones. PurgeDeleted runs after the drawing
// loop has finished and the scope object has been destroyed.
void ComponentDisplayer::Display() {
    if (renderer_ == nullptr) {
        return;
    }
    {
        DispatchScope scope;
        renderer_->SetState(0, 1);
        renderer_->SetBlendMode(1);
        SetClipRect(0, 0, client_.Right, client_.Bottom);
        SetOffset(0, 0);
        DisplayBackground();
        for (std::size_t i = 0; i < children_.size(); ++i) {
            DisplayTopLevel(*children_[i]);
        }
        // Resets the clip to the full client area so that drawing after the pass is not limited to
        // the last component's clip.
        SetClipRect(0, 0, client_.Right, client_.Bottom);
        SetOffset(0, 0);
    }
    PurgeDeleted();
}

// The component paints its client content first, and then its children are drawn over it, each
// recursing through DisplayChild.
void ComponentDisplayer::DisplayComponent(GUIComponent& component) {
    component.Display(*this);
    DisplayChildren(component);
}

// Hidden children are still updated. ChildCount is read again on each pass through the loop.
void ComponentDisplayer::DisplayChildren(GUIComponent& component) {
    for (std::size_t i = 0; i < component.ChildCount(); ++i) {
        Component* child = component.Child(i);
        child->Update(elapsed_);
        if (child->IsVisible()) {
            DisplayChild(component, *child);
        }
    }
}

// Child positions are relative to the parent's client origin, which is the current offset; with
// offset (100,50) and child X=10, Y=5 the child is placed at (110,55). allowed limits every
// drawing step to the current clip intersected with the parent's client area. PushClip is
// unconditional, so PopClip always balances it even when both steps are skipped.
void ComponentDisplayer::DisplayChild(GUIComponent& parent, Component& child) {
    auto* drawable = dynamic_cast<GUIComponent*>(&child);
    if (drawable == nullptr) {
        return;
    }
    const ClipState outer = clip_;
    const Rect parentClient{outer.offset.X, outer.offset.Y,
                            outer.offset.X + parent.ClientRect().Right - parent.ClientRect().Left,
                            outer.offset.Y + parent.ClientRect().Bottom - parent.ClientRect().Top};
    const Rect allowed = Intersect(outer.clip, parentClient);
    const int x = outer.offset.X + child.X();
    const int y = outer.offset.Y + child.Y();
    PushClip();
    Rect whole = Intersect(Rect{x, y, x + child.Width(), y + child.Height()}, allowed);
    if (!IsEmpty(whole)) {
        SetClipRect(whole.Left, whole.Top, whole.Right - whole.Left, whole.Bottom - whole.Top);
        SetOffset(x, y);
        drawable->DisplayNonClient(*this);
    }
    const Rect& client = child.ClientRect();
    Rect inner = Intersect(
        Rect{x + client.Left, y + client.Top, x + client.Right, y + client.Bottom}, allowed);
    if (!IsEmpty(inner)) {
        SetClipRect(inner.Left, inner.Top, inner.Right - inner.Left, inner.Bottom - inner.Top);
        SetOffset(x + client.Left, y + client.Top);
        DisplayComponent(*drawable);
    }
    PopClip();
}

// Looks only at the first visible top-level child; if that one is not a GUIScreen, the result is
// null even when a later visible child is one.
GUIScreen* ComponentDisplayer::BackdropScreen() const {
    for (const auto& child : children_) {
        if (child->IsVisible()) {
            return dynamic_cast<GUIScreen*>(child.get());
        }
    }
    return nullptr;
}

// Draws the backdrop screen's image at the origin. If the image cannot be found, a debug message
// is printed and the frame goes on without a background.
void ComponentDisplayer::DisplayBackground() {
    if (renderer_ == nullptr) {
        return;
    }
    GUIScreen* first = BackdropScreen();
    if (first == nullptr) {
        return;
    }
    const std::string& image = first->Image();
    if (image.empty()) {
        return;
    }
    Zandrel::XTexture* texture = LookUpImage(image);
    if (texture == nullptr) {
        NRV::DebugPrint("GUIComponentDisplayer::DisplayBackground Image (%s) not found",
                        image.c_str());
        return;
    }
    Zandrel::tImageSection section;
    section.Texture = texture;
    section.UpdateCoordinates();
    renderer_->SetBlendMode(1);
    DrawSection(0, 0, section, 0xFFFFFFFFu);
}

// Raised is checked before sunken, so it wins when both bits are set, and thin is used only when
// neither is set. Sections are used only when asked for and when the first section of the set (0
// for raised, 8 for sunken) has a nonzero displayed width; otherwise a two-pixel bevel of
// component colours is drawn, with sunken swapping raised's roles. Sunken sides are never tiled.
void ComponentDisplayer::DisplayEdges(GUIComponent& component, std::uint32_t edge, Rect rect,
                                      bool useSections) {
    const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
    const int W = R - L, H = B - T;
    auto lines = [&](std::uint32_t outerTL, std::uint32_t innerTL, std::uint32_t innerBR,
                     std::uint32_t outerBR) {
        // The outer ring lies on the rectangle border and the inner ring one pixel inside it; with
        // W=10 the outer top line is 10 wide at T and the inner one is 8 wide at T+1. The
        // bottom-right lines are drawn last, so they cover the shared corner pixels.
        DrawLine(L, T, W, 1, outerTL);
        DrawLine(L, T, 1, H, outerTL);
        DrawLine(L + 1, T + 1, W - 2, 1, innerTL);
        DrawLine(L + 1, T + 1, 1, H - 2, innerTL);
        DrawLine(R - 2, T + 1, 1, H - 2, innerBR);
        DrawLine(L + 1, B - 2, W - 2, 1, innerBR);
        DrawLine(R - 1, T, 1, H, outerBR);
        DrawLine(L, B - 1, W, 1, outerBR);
    };
    // Section offsets relative to base: 0, 2, 5 and 7 are the corners, drawn at their displayed
    // size against the rectangle's corners; 1 and 6 are the top and bottom sides; 3 and 4 are the
    // left and right sides.
    auto pieces = [&](int base, bool tiled) {
        const std::uint32_t colour = component.Colour(30);
        auto s = [&](int i) -> const Zandrel::tImageSection& {
            return component.Section(base + i);
        };
        auto dw = [&](int i) { return DisplayedWidth(s(i)); };
        auto dh = [&](int i) { return DisplayedHeight(s(i)); };
        DrawSection(L, T, s(0), colour, dw(0), dh(0));
        DrawSection(R - dw(2), T, s(2), colour, dw(2), dh(2));
        DrawSection(L, B - dh(5), s(5), colour, dw(5), dh(5));
        DrawSection(R - dw(7), B - dh(7), s(7), colour, dw(7), dh(7));
        // A side is stretched over its length, or when tiled is laid down in step-sized pieces
        // whose last piece is cut to what remains; length 25 with step 10 gives pieces of 10, 10
        // and 5.
        auto side = [&](int i, int x, int y, int length, bool horizontal) {
            if (length <= 0) {
                return;
            }
            if (!tiled) {
                if (horizontal) {
                    DrawSection(x, y, s(i), colour, length, dh(i));
                } else {
                    DrawSection(x, y, s(i), colour, dw(i), length);
                }
                return;
            }
            const int step = horizontal ? dw(i) : dh(i);
            // Without this check a zero step would never advance done and the loop would not end.
            if (step <= 0) {
                return;
            }
            for (int done = 0; done < length; done += step) {
                int piece = std::min(step, length - done);
                if (horizontal) {
                    DrawSection(x + done, y, CutSection(s(i), piece, dh(i)), colour, piece, dh(i));
                } else {
                    DrawSection(x, y + done, CutSection(s(i), dw(i), piece), colour, dw(i), piece);
                }
            }
        };
        side(1, L + dw(0), T, W - dw(0) - dw(2), true);
        side(6, L + dw(5), B - dh(6), W - dw(5) - dw(7), true);
        // The vertical sides start below the top-left corner and are H minus twice the top side's
        // height long; H=100 with dh(1)=8 gives 84.
        side(3, L, T + dh(0), H - 2 * dh(1), false);
        side(4, R - dw(4), T + dh(0), H - 2 * dh(1), false);
    };
    if ((edge & EDGE_RAISED) != 0) {
        if (useSections && DisplayedWidth(component.Section(0)) != 0) {
            pieces(0, (edge & EDGE_TILED_SIDES) != 0);
        } else {
            lines(component.Colour(22), component.Colour(20), component.Colour(16),
                  component.Colour(21));
        }
    } else if ((edge & EDGE_SUNKEN) != 0) {
        if (useSections && DisplayedWidth(component.Section(8)) != 0) {
            pieces(8, false);
        } else {
            lines(component.Colour(21), component.Colour(16), component.Colour(22),
                  component.Colour(20));
        }
    } else if ((edge & EDGE_THIN) != 0) {
        const std::uint32_t c = component.Colour(21);
        DrawLine(L, T, W, 1, c);
        DrawLine(L, B - 1, W, 1, c);
        DrawLine(L, T, 1, H, c);
        DrawLine(R - 1, T, 1, H, c);
    }
}

// rect is relative to (x,y). Draws a one-pixel outline in colour 1 unless the component's edge
// flags turn the frame off.
void ComponentDisplayer::DisplayFocusFrame(GUIComponent& component, int x, int y, Rect rect) {
    if ((component.Edge() & EDGE_NO_FOCUS_FRAME) != 0) {
        return;
    }
    const std::uint32_t c = component.Colour(1);
    const int L = x + rect.Left, T = y + rect.Top, W = rect.Right - rect.Left,
              H = rect.Bottom - rect.Top;
    DrawLine(L, T, W, 1, c);
    DrawLine(L, T + H - 1, W, 1, c);
    DrawLine(L, T, 1, H, c);
    DrawLine(L + W - 1, T, 1, H, c);
}

void ComponentDisplayer::DrawText(Zandrel::XFont* font, int x, int y, const std::string& text,
                                  std::int32_t alignment, std::uint32_t colour, const Rect* rect) {
    DrawTextScaled(font, x, y, text, alignment, colour, rect, 1.0f);
}

// Alignment bits: the low two select horizontal placement (3 centre, 2 right, otherwise left); 0xC
// selects vertical placement (0xC centre, 0x8 bottom, otherwise top); 0x10 means multi-line, 0x20
// wraps at the area width and 0x40 draws pushed. Without rect, the area is the clip size at origin
// 0,0, and x,y are added afterwards.
void ComponentDisplayer::DrawTextScaled(Zandrel::XFont* font, int x, int y, const std::string& text,
                                        std::int32_t alignment, std::uint32_t colour,
                                        const Rect* rect, float scale) {
    if (renderer_ == nullptr || font == nullptr) {
        return;
    }
    renderer_->SetBlendMode(6);
    Rect area = rect != nullptr ? *rect
                                : Rect{0, 0, clip_.clip.Right - clip_.clip.Left,
                                       clip_.clip.Bottom - clip_.clip.Top};
    const bool virtualSize = virtualWidth_ > 0 && virtualHeight_ > 0;
    const float sx = virtualSize ? float(displayWidth_) / float(virtualWidth_) : 1.0f;
    const float sy = virtualSize ? float(displayHeight_) / float(virtualHeight_) : 1.0f;
    auto emit = [&](int px, int py, const std::string& line, std::uint32_t c) {
        // The scaled renderer call is used when a virtual size is set or scale is not 1; positions
        // take the virtual-to-display ratio and glyphs take that ratio times scale.
        if (virtualSize || scale != 1.0f) {
            renderer_->DrawTextScaled(font, float(px) * sx, float(py) * sy, line, sx * scale,
                                      sy * scale, c, 0);
        } else {
            renderer_->DrawText(font, float(px), float(py), line, c, 0);
        }
    };
    auto alignX = [&](int width) {
        switch (alignment & 3) {
        case 3:
            // Area 0..100 with width 40 gives 30.
            return area.Left + (area.Right - area.Left - width) / 2;
        case 2:
            return area.Right - width;
        default:
            return area.Left;
        }
    };
    // Pushed single-line text is moved one pixel right and down, then drawn first in 0xFF000000
    // and then in colour at that same position.
    const bool pushed = (alignment & 0x40) != 0;
    if ((alignment & 0x10) == 0) {
        const int width = int(float(font->TextWidth(text)) * scale);
        const int height = int(float(font->TextHeight()) * scale);
        int px = alignX(width);
        int py = area.Top;
        if ((alignment & 0xC) == 0xC) {
            py = area.Top + (area.Bottom - area.Top - height) / 2;
        } else if ((alignment & 0xC) == 0x8) {
            py = area.Bottom - height;
        }
        if (pushed) {
            ++px;
            ++py;
        }
        px += x;
        py += y;
        if (pushed) {
            emit(px, py, text, 0xFF000000u);
        }
        emit(px, py, text, colour);
        return;
    }
    // -1 is passed to SplitTextLines when the wrap bit is clear.
    const int wrapWidth = (alignment & 0x20) != 0 ? area.Right - area.Left : -1;
    std::vector<std::string> lines = SplitTextLines(font, text, wrapWidth);
    const int count = int(lines.size());
    int py = area.Top;
    // Block height is reckoned as 20 per line, while lines are stepped by font->LineHeight(); with
    // 3 lines in a 100-high area, centring puts the top at area.Top+20.
    if ((alignment & 0xC) == 0xC) {
        py = area.Top + (area.Bottom - area.Top - count * 20) / 2;
    } else if ((alignment & 0xC) == 0x8) {
        py = area.Bottom - count * 20;
    }
    for (const std::string& line : lines) {
        int px = alignX(font->TextWidth(line));
        // In multi-line mode pushed text gets only the 0xFF000000 pass, shifted one pixel;
        // otherwise lines are drawn in colour.
        if (pushed) {
            emit(x + px + 1, y + py + 1, line, 0xFF000000u);
        } else {
            emit(x + px, y + py, line, colour);
        }
        py += font->LineHeight();
    }
}

} // namespace GUI
