#pragma once

// The drawable component every widget derives from. It owns the skin of a
// component: 17 own sections (0-7 the raised edge pieces top-left, top,
// top-right, left, right, bottom-left, bottom, bottom-right; 8-15 the same
// for the sunken edge; 16 the background), custom sections by slot (buttons,
// arrows, sliders; slot 10000 is a button's icon), 34 colours and a font,
// all taken from the current displayer's defaults at construction.
//
// Drawing happens in two steps called by the displayer: DisplayNonClient
// (background and edges over the whole rectangle) and Display, which either
// raises OET_OWNER_DRAW (flag FLAG_OWNER_DRAWN) or calls DisplayContent,
// where widgets draw themselves. Coordinates handed to the drawing
// operations are display pixels of the component's drawing origin.

#include "gui/Component.h"
#include "plugins/RenderTypes.h"

#include <array>
#include <map>

namespace Zandrel {
class XRenderer;
}

namespace GUI {

class ComponentDisplayer;

inline constexpr int SECTION_COUNT = 17;
inline constexpr int SECTION_BACKGROUND = 16;
inline constexpr int CUSTOM_SECTION_ICON = 10000;

// What OET_OWNER_DRAW carries (Param1 points to it).
struct DisplayRecord {
    Component* Drawn = nullptr;
    int X = 0;
    int Y = 0;
    Zandrel::XRenderer* Renderer = nullptr;
};

// An empty section: no texture, size 0.
Zandrel::tImageSection EmptySection();
// Width and height as drawn: swapped for a quarter or three-quarter turn.
int DisplayedWidth(const Zandrel::tImageSection& section);
int DisplayedHeight(const Zandrel::tImageSection& section);
// The top-left w x h part of a section, texture coordinates to match.
Zandrel::tImageSection CutSection(const Zandrel::tImageSection& section, int w, int h);

class GUIComponent : public Component {
public:
    GUIComponent(int x = 0, int y = 0, int width = 0, int height = 0, std::int32_t id = 0);

    Point AdjustSize(Point size, bool grow) override;
    void RecalcClientRect() override;
    int EdgeWidth(int piece) const override;
    int EdgeHeight(int piece) const override;
    void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) override;

    virtual void Display(ComponentDisplayer& displayer);
    // x, y: the client area's origin in display pixels.
    virtual void DisplayContent(ComponentDisplayer& displayer, int x, int y);
    virtual void DisplayNonClient(ComponentDisplayer& displayer);
    // x, y: the component's drawing origin (its outer top-left corner).
    virtual void DisplayBackgroundAndEdges(ComponentDisplayer& displayer, int x, int y);
    virtual void SetColourBlend(Zandrel::XRenderer& renderer, std::uint32_t colour);
    virtual void SetSection(int slot, const Zandrel::tImageSection& section);
    virtual void SetCustomSection(int slot, const Zandrel::tImageSection& section);

    const Zandrel::tImageSection& Section(int slot) const;
    // Null when the slot has no section.
    const Zandrel::tImageSection* CustomSection(int slot) const;
    void RemoveCustomSection(int slot) { customSections_.erase(slot); }

protected:
    bool HasAnyEdge() const { return (edge_ & (EDGE_SUNKEN | EDGE_THIN | EDGE_RAISED)) != 0; }

    std::array<Zandrel::tImageSection, SECTION_COUNT> sections_;
    std::map<int, Zandrel::tImageSection> customSections_;
};

} // namespace GUI
