#pragma once

// A component of a GUI tree, independent of drawing: position and size
// (relative to the parent's client area), caption, ID, flags, colours, font,
// handlers per output-event type, and the common handling of component
// events (Events.h) that turns them into output events for the game.
//
// Defaults: flags 0, ID 0, hot-tip ID -1, text alignment 15 (centred), class
// name "Component". A component is visible when neither deleted nor hidden
// (its own flag only) and enabled when neither deleted nor disabled and
// every logical ancestor is enabled.

#include "core/Delegate.h"
#include "gui/ComponentContainer.h"

#include <array>
#include <map>
#include <string>

namespace NRV {
class IEnvironment;
namespace Strings {
class XMLElement;
}
} // namespace NRV

namespace Zandrel {
class XFont;
}

namespace GUI {

using OutputHandler = NRV::Delegate<void(const OutputEvent&)>;

inline constexpr int COLOR_COUNT = 34;
// The largest position or size a GUI document may give.
inline constexpr int MAX_COORDINATE = 1 << 20;

class Component : public ComponentContainer, public NRV::EventListener<ComponentEvent> {
public:
    Component(int x = 0, int y = 0, int width = 0, int height = 0, std::int32_t id = 0);
    ~Component() override;

    const std::string& ClassName() const { return className_; }
    void SetClassName(std::string name) { className_ = std::move(name); }

    Component* Add(std::unique_ptr<Component> child) override;
    std::unique_ptr<Component> Remove(Component* child) override;
    void RemoveAll() override;
    bool ProcessEvent(const ComponentEvent& event) override;
    bool ProcessEvent(const OutputEvent&) override { return false; }

    virtual bool RaiseEvent(std::int32_t type, std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                            std::intptr_t p3 = 0, std::intptr_t p4 = 0);
    virtual bool RaiseEventToRoot(std::int32_t type, std::intptr_t p1 = 0, std::intptr_t p2 = 0,
                                  std::intptr_t p3 = 0, std::intptr_t p4 = 0);
    virtual const std::string& GetCaption() const { return caption_; }
    virtual void ModifyStyle(std::uint32_t add, std::uint32_t remove);
    virtual void ModifyFlags(std::uint32_t add, std::uint32_t remove);
    virtual void SetTextAlignment(std::int32_t alignment) { textAlignment_ = alignment; }
    // Adds (grow) or subtracts the edge sizes.
    virtual Point AdjustSize(Point size, bool grow);
    virtual void RecalcClientRect();
    // Elapsed seconds of the frame.
    virtual void Update(float elapsed);
    virtual bool IsInClient(Point p) const;
    virtual bool IsMouseOver() const { return (flags_ & FLAG_MOUSE_OVER) != 0; }
    virtual bool IsInside(Point p) const;
    virtual void SetSize(int width, int height);
    virtual void SetCaption(const std::string& caption);
    // Edge piece 0-7: top-left, top, top-right, left, right, bottom-left,
    // bottom, bottom-right.
    virtual int EdgeWidth(int piece) const;
    virtual int EdgeHeight(int piece) const;
    virtual void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment);
    virtual void WriteXML(NRV::Strings::XMLElement& element) const;
    virtual void SetFont(Zandrel::XFont* font) { font_ = font; }

    void SetPosition(int x, int y);
    void SetClientSize(int width, int height);
    void Enable(bool enable);
    void SetVisible(bool visible);
    void SetEdge(std::uint32_t add, std::uint32_t remove);
    void SetID(std::int32_t id) { id_ = id; }
    void SetHottipID(std::int32_t id) { hottipId_ = id; }
    void AddHandler(std::int32_t type, OutputHandler handler);
    void RemoveHandler(std::int32_t type, OutputHandler handler);
    void CenterInParent();
    // Asks the parent, through its posted-event queue, to close this one.
    void PostClose(std::int32_t value);
    void ReplaceFont(Zandrel::XFont* oldFont, Zandrel::XFont* newFont);
    void DumpTree(int depth) const;

    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::int32_t ID() const { return id_; }
    std::int32_t HottipID() const { return hottipId_; }
    std::int32_t TextAlignment() const { return textAlignment_; }
    std::uint32_t Edge() const { return edge_; }
    std::uint32_t Style() const { return style_; }
    std::uint32_t Flags() const { return flags_; }
    std::int32_t UserValue() const { return userValue_; }
    void SetUserValue(std::int32_t value) { userValue_ = value; }
    Zandrel::XFont* Font() const { return font_; }
    Component* LogicalParent() const { return logicalParent_; }
    Component* Owner() const { return owner_; }
    void SetOwner(Component* owner) { owner_ = owner; }

    bool IsVisible() const { return (flags_ & (FLAG_HIDDEN | FLAG_DELETED)) == 0; }
    bool IsEnabled() const;
    bool IsDeleted() const { return (flags_ & FLAG_DELETED) != 0; }
    bool HasFocus() const { return (flags_ & FLAG_FOCUSED) != 0; }
    // True when this lies inside other (see the toolkit's rules: logical
    // ancestry, or ownership through owners and their logical parents).
    bool LiesInside(const Component* other) const;

    std::uint32_t Colour(int index) const;
    bool ColourIsExplicit(int index) const;
    // explicitly: set by the component's own description.
    void SetColour(int index, std::uint32_t colour, bool explicitly = true);

    // Used by the root while it moves or drags the component.
    Point lastMouse;
    // While a CET_DRAG_QUERY is processed: the record to fill with the
    // component to drag.
    DragRecord* DragQueryRecord() const { return dragQuery_; }

    // Internal: set by the container that deletes it.
    void MarkDeleted() { flags_ |= FLAG_DELETED; }

protected:
    Component* AsComponent() override { return this; }
    // The common handling after routing; true when handled.
    bool HandleOwnEvent(const ComponentEvent& event);
    void TakeFocusOnClick();

    std::string className_ = "Component";
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string caption_;
    std::int32_t id_ = 0;
    std::int32_t hottipId_ = -1;
    std::int32_t textAlignment_ = 15;
    std::uint32_t edge_ = 0;
    std::uint32_t style_ = 0;
    std::uint32_t flags_ = 0;
    std::int32_t userValue_ = 0;
    Component* logicalParent_ = nullptr;
    Component* owner_ = nullptr;
    std::array<std::uint32_t, COLOR_COUNT> colours_{};
    std::array<bool, COLOR_COUNT> explicitColours_{};
    Zandrel::XFont* font_ = nullptr;
    std::map<std::int32_t, std::vector<OutputHandler>> handlers_;
    std::string pendingCaption_;
    DragRecord* dragQuery_ = nullptr;

    friend class ComponentContainer;
};

} // namespace GUI
