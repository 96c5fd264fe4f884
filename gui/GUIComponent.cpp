/*
 * Implements the skinned base widget: helpers for image sections, geometry derived from the edge
 * setting, loading the skin from XML, and the two drawing passes. Construction copies the font,
 * colours, sections and custom sections from the current displayer, or takes the system colours
 * when there is none, and then computes the client rectangle. Every change to a numbered section
 * recomputes the client rectangle, because edge pieces 0/7 or 8/15 set its insets, while a change
 * to a custom section is reported as a CET_CUSTOM_SECTION_CHANGED event. Drawing runs
 * DisplayNonClient, then DisplayBackgroundAndEdges for the fill and edges, and Display for either
 * the owner-draw event or DisplayContent.
 */
#include "gui/GUIComponent.h"

#include "gui/AssetLookup.h"
#include "gui/ComponentDisplayer.h"
#include "gui/CustomSectionNames.h"
#include "platform/DebugOutput.h"
#include "plugins/XRenderer.h"
#include "util/XMLElement.h"

#include <algorithm>

namespace GUI {

Zandrel::tImageSection EmptySection() {
    // Only Width and Height are set; the other fields keep tImageSection's defaults.
    Zandrel::tImageSection section;
    section.Width = 0;
    section.Height = 0;
    return section;
}

int DisplayedWidth(const Zandrel::tImageSection& section) {
    // The low two bits of Flags give the turn; with 1 or 3 the section lies on its side, so its
    // height is the drawn width. Example: a 10x30 section with Flags 1 is drawn 30 wide.
    int turns = int(section.Flags & 3u);
    return turns == 1 || turns == 3 ? section.Height : section.Width;
}

int DisplayedHeight(const Zandrel::tImageSection& section) {
    int turns = int(section.Flags & 3u);
    return turns == 1 || turns == 3 ? section.Width : section.Height;
}

// Only a dimension smaller than a positive section size is cut, and its texture edge is scaled in
// proportion. Example: Left 0, Right 0.5 and Width 64 cut to w=16 gives Right 0.125 and Width 16.
// Larger requests come back unchanged.
Zandrel::tImageSection CutSection(const Zandrel::tImageSection& section, int w, int h) {
    Zandrel::tImageSection cut = section;
    if (section.Width > 0 && w < section.Width) {
        cut.Right = section.Left + (section.Right - section.Left) * float(w) / float(section.Width);
        cut.Width = w;
    }
    if (section.Height > 0 && h < section.Height) {
        cut.Bottom =
            section.Top + (section.Bottom - section.Top) * float(h) / float(section.Height);
        cut.Height = h;
    }
    return cut;
}

GUIComponent::GUIComponent(int x, int y, int width, int height, std::int32_t id)
    : Component(x, y, width, height, id) {
    className_ = "GUI.Component";
    // Without a current displayer the sections stay empty, so any edge falls back to the plain 1-
    // or 2-pixel insets.
    sections_.fill(EmptySection());
    if (ComponentDisplayer* displayer = ComponentDisplayer::Current()) {
        font_ = displayer->DefaultFont();
        for (int i = 0; i < COLOR_COUNT; ++i) {
            colours_[std::size_t(i)] = displayer->DefaultColour(i);
        }
        for (int i = 0; i < SECTION_COUNT; ++i) {
            sections_[std::size_t(i)] = displayer->DefaultSection(i);
        }
        customSections_ = displayer->DefaultCustomSections();
    } else {
        colours_ = SystemDefaultColours();
    }
    // This has to come after the sections are filled, since the insets are read from them.
    RecalcClientRect();
}

const Zandrel::tImageSection& GUIComponent::Section(int slot) const {
    static const Zandrel::tImageSection empty = EmptySection();
    // An out-of-range slot returns one shared empty section.
    return slot >= 0 && slot < SECTION_COUNT ? sections_[std::size_t(slot)] : empty;
}

const Zandrel::tImageSection* GUIComponent::CustomSection(int slot) const {
    auto it = customSections_.find(slot);
    return it == customSections_.end() ? nullptr : &it->second;
}

int GUIComponent::EdgeWidth(int piece) const {
    // When there is an edge but raised piece 0 has no width, the edge is drawn without images.
    // Every piece except the background then measures 1 pixel for a thin edge and 2 for any other
    // edge.
    if (HasAnyEdge() && sections_[0].Width == 0 && piece != SECTION_BACKGROUND) {
        return (edge_ & EDGE_THIN) != 0 ? 1 : 2;
    }
    return Section(piece).Width;
}

int GUIComponent::EdgeHeight(int piece) const {
    if (HasAnyEdge() && sections_[0].Width == 0 && piece != SECTION_BACKGROUND) {
        return (edge_ & EDGE_THIN) != 0 ? 1 : 2;
    }
    return Section(piece).Height;
}

// The total edge size is added when grow is set and subtracted otherwise. Image edges use the
// top-left plus the bottom-right piece, and plain edges use 2 for thin or 4 for any other.
// Example: a 100x20 size with a plain raised edge grows to 104x24.
Point GUIComponent::AdjustSize(Point size, bool grow) {
    int w = 0;
    int h = 0;
    if (HasAnyEdge()) {
        if (sections_[0].Width != 0) {
            w = sections_[0].Width + sections_[7].Width;
            h = sections_[0].Height + sections_[7].Height;
        } else {
            w = h = (edge_ & EDGE_THIN) != 0 ? 2 : 4;
        }
    }
    if (!grow) {
        w = -w;
        h = -h;
    }
    return Point{size.X + w, size.Y + h};
}

// The full rectangle is inset by the top-left and bottom-right pieces of the raised set, or of the
// sunken set when EDGE_SUNKEN is on. Example: a 100x20 thin edge without images gives client
// {1,1,99,19}.
void GUIComponent::RecalcClientRect() {
    client_ = Rect{0, 0, width_, height_};
    if (!HasAnyEdge()) {
        return;
    }
    const bool sunken = (edge_ & EDGE_SUNKEN) != 0;
    const Zandrel::tImageSection& first = sections_[sunken ? 8 : 0];
    const Zandrel::tImageSection& last = sections_[sunken ? 15 : 7];
    if (first.Width != 0) {
        client_.Left += first.Width;
        client_.Top += first.Height;
        client_.Right -= last.Width;
        client_.Bottom -= last.Height;
    } else {
        int inset = (edge_ & EDGE_THIN) != 0 ? 1 : 2;
        client_.Left += inset;
        client_.Top += inset;
        client_.Right -= inset;
        client_.Bottom -= inset;
    }
}

namespace {

// Maps XML attribute names to section slots, following the slot order 0-16.
struct SlotAttribute {
    const char* name;
    int slot;
};

constexpr SlotAttribute kSectionAttributes[] = {
    {"EdgeTopLeft", 0},         {"EdgeTop", 1},
    {"EdgeTopRight", 2},        {"EdgeLeft", 3},
    {"EdgeRight", 4},           {"EdgeBottomLeft", 5},
    {"EdgeBottom", 6},          {"EdgeBottomRight", 7},
    {"SunkenEdgeTopLeft", 8},   {"SunkenEdgeTop", 9},
    {"SunkenEdgeTopRight", 10}, {"SunkenEdgeLeft", 11},
    {"SunkenEdgeRight", 12},    {"SunkenEdgeBottomLeft", 13},
    {"SunkenEdgeBottom", 14},   {"SunkenEdgeBottomRight", 15},
    {"Background", 16},
};

// A missing name is logged and gives an empty section, so the slot is cleared rather than left as
// it was.
Zandrel::tImageSection SectionByName(NRV::IEnvironment* environment, const std::string& name) {
    Zandrel::tImageSection section;
    if (!LookUpSection(environment, name, section)) {
        NRV::DebugPrint("GUIComponent::Section Section (%s) not found", name.c_str());
        return EmptySection();
    }
    return section;
}

} // namespace

void GUIComponent::ParseXML(const NRV::Strings::XMLElement& element,
                            NRV::IEnvironment* environment) {
    Component::ParseXML(element, environment);
    // Without an asset loader no font or section name can be looked up, so only the base
    // attributes apply.
    if (!HasAssetLoader(environment)) {
        return;
    }
    if (element.HasAttribute("Font")) {
        const std::string& name = element.Attribute("Font");
        if (Zandrel::XFont* font = LookUpFont(environment, name)) {
            SetFont(font);
        } else {
            NRV::DebugPrint("GUIComponent::ParseXML Font (%s) not found", name.c_str());
        }
    }
    for (const SlotAttribute& a : kSectionAttributes) {
        if (element.HasAttribute(a.name)) {
            // Each SetSection recomputes the client rectangle, so later edge attributes update it
            // again.
            SetSection(a.slot, SectionByName(environment, element.Attribute(a.name)));
        }
    }
    for (std::size_t i = 0; i < COMPONENT_CUSTOM_SECTIONS; ++i) {
        const CustomSectionName& a = CUSTOM_SECTION_NAMES[i];
        if (element.HasAttribute(a.name)) {
            SetCustomSection(a.slot, SectionByName(environment, element.Attribute(a.name)));
        }
    }
}

void GUIComponent::Display(ComponentDisplayer& displayer) {
    Rect clip;
    Point origin;
    displayer.GetClip(clip, origin);
    if ((flags_ & FLAG_OWNER_DRAWN) != 0) {
        // The record lives on the stack only for the RaiseEvent call, so a handler has to use the
        // pointer before it returns.
        DisplayRecord record{this, origin.X, origin.Y, displayer.Renderer()};
        RaiseEvent(OET_OWNER_DRAW, reinterpret_cast<std::intptr_t>(&record));
        return;
    }
    DisplayContent(displayer, origin.X, origin.Y);
}

// Draws nothing; widgets override it to draw their content.
void GUIComponent::DisplayContent(ComponentDisplayer&, int, int) {}

void GUIComponent::DisplayNonClient(ComponentDisplayer& displayer) {
    Rect clip;
    Point origin;
    displayer.GetClip(clip, origin);
    // The clip origin serves as the component's outer top-left corner.
    DisplayBackgroundAndEdges(displayer, origin.X, origin.Y);
}

void GUIComponent::DisplayBackgroundAndEdges(ComponentDisplayer& displayer, int x, int y) {
    Zandrel::XRenderer* renderer = displayer.Renderer();
    if (renderer == nullptr) {
        return;
    }
    renderer->SetBlendMode(6);
    if ((edge_ & EDGE_NO_BACKGROUND) == 0) {
        const int left = x + client_.Left;
        const int top = y + client_.Top;
        const int w = client_.Right - client_.Left;
        const int h = client_.Bottom - client_.Top;
        const Zandrel::tImageSection& background = sections_[SECTION_BACKGROUND];
        // Slot 15 is the fill colour and also tints the background image.
        const std::uint32_t colour = colours_[15];
        if (background.Texture == nullptr) {
            // A colour with top byte 255 gets one blend mode and any other colour gets another;
            // the second path also clears texture stage 0 so the box is drawn in plain colour.
            if ((colour >> 24) == 255) {
                renderer->SetBlendMode(2);
            } else {
                renderer->SetBlendMode(4);
                renderer->SetTexture(0, nullptr);
            }
            displayer.DrawBox(left, top, w, h, colour);
        } else if ((edge_ & EDGE_TILED_BACKGROUND) != 0 && background.Width > 0 &&
                   background.Height > 0) {
            // Whole tiles fill the grid, and the leftover right and bottom strips use cut sections
            // so nothing draws past the client area. Example: a 100x50 area with 32x32 tiles draws
            // 3 whole tiles, a 4x32 cut at x=96, three 32x18 cuts and one 4x18 cut.
            const int sw = background.Width;
            const int sh = background.Height;
            const int columns = w / sw;
            const int rows = h / sh;
            const int restW = w % sw;
            const int restH = h % sh;
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < columns; ++column) {
                    displayer.DrawSection(left + column * sw, top + row * sh, background, colour,
                                          sw, sh);
                }
                if (restW != 0) {
                    displayer.DrawSection(left + columns * sw, top + row * sh,
                                          CutSection(background, restW, sh), colour, restW, sh);
                }
            }
            if (restH != 0) {
                for (int column = 0; column < columns; ++column) {
                    displayer.DrawSection(left + column * sw, top + rows * sh,
                                          CutSection(background, sw, restH), colour, sw, restH);
                }
                if (restW != 0) {
                    displayer.DrawSection(left + columns * sw, top + rows * sh,
                                          CutSection(background, restW, restH), colour, restW,
                                          restH);
                }
            }
        } else {
            // The image is stretched over the client area; for a section on its side, width and
            // height are passed swapped, as DisplayedWidth does.
            int turns = int(background.Flags & 3u);
            bool turned = turns == 1 || turns == 3;
            displayer.DrawSection(left, top, background, colour, turned ? h : w, turned ? w : h);
        }
    }
    // The edges are drawn last, over the whole outer rectangle, so they sit on top of the fill.
    displayer.DisplayEdges(*this, edge_, Rect{x, y, x + width_, y + height_}, true);
}

// Uses one set of renderer states for a colour whose top byte is 255 and another set for any other
// colour, the same split the background fill makes.
void GUIComponent::SetColourBlend(Zandrel::XRenderer& renderer, std::uint32_t colour) {
    if ((colour >> 24) == 255) {
        renderer.SetState(3, 1);
    } else {
        renderer.SetState(3, 0);
        renderer.SetState(5, 4);
        renderer.SetState(6, 5);
    }
}

void GUIComponent::SetSection(int slot, const Zandrel::tImageSection& section) {
    // Out-of-range slots are ignored. Any accepted section may be an edge piece, so the client
    // rectangle is recomputed each time.
    if (slot < 0 || slot >= SECTION_COUNT) {
        return;
    }
    sections_[std::size_t(slot)] = section;
    RecalcClientRect();
}

void GUIComponent::SetCustomSection(int slot, const Zandrel::tImageSection& section) {
    // Any slot number is accepted and replaces an earlier section; the change then goes through
    // the virtual ProcessEvent so derived widgets can react.
    customSections_[slot] = section;
    ComponentEvent event;
    event.Type = CET_CUSTOM_SECTION_CHANGED;
    event.Value = slot;
    ProcessEvent(event);
}

} // namespace GUI
