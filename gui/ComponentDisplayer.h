#pragma once

// The root of every GUI tree and its bridge to the rest of the program
// (service "GUI"): it listens to the input service and turns input events
// into component events, keeps the keyboard focus and moves it with Tab and
// the arrow keys, updates every component once per frame and draws the
// visible ones through the renderer, clipping each to its parent's client
// area.
//
// The displayer holds the defaults every new GUIComponent starts with
// (font, 34 colours, up to 50 sections, custom sections). The most recently
// constructed displayer that still lives is the current one
// (ComponentDisplayer::Current); components made while none exists start
// with the built-in defaults.
//
// Without a renderer nothing is drawn. The renderer and fonts are used, not
// owned.

#include "core/EventListener.h"
#include "core/Service.h"
#include "gui/ClassRegistry.h"
#include "gui/GUIComponent.h"
#include "input/InputEvent.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zandrel {
class XInput;
class XRenderer;
class XFont;
} // namespace Zandrel

namespace GUI {

class GUIScreen;

inline constexpr int DEFAULT_SECTION_COUNT = 50;

// The colour defaults of a standard system, as ARGB with alpha 255.
std::array<std::uint32_t, COLOR_COUNT> SystemDefaultColours();

class ComponentDisplayer : public ComponentContainer,
                           public NRV::Service::Service,
                           public NRV::EventListener<Zandrel::tInputEvent> {
public:
    ComponentDisplayer();
    ~ComponentDisplayer() override;

    static ComponentDisplayer* Current();

    // Drawing state.
    virtual void SetClipRect(int x, int y, int w, int h);
    virtual void SetOffset(int x, int y);
    virtual void PushClip();
    virtual void PushClipRect(int x, int y, int w, int h, int offsetX, int offsetY);
    virtual void PopClip();
    virtual void GetClip(Rect& clip, Point& offset) const;

    virtual void CloseComponentByID(std::int32_t id);
    // Disables and hides it, then its container deletes it.
    virtual void CloseComponent(Component* component);
    virtual void DisplayComponent(GUIComponent& component);
    virtual void DisplayChild(GUIComponent& parent, Component& child);
    virtual void DisplayChildren(GUIComponent& component);
    virtual void PurgeDeleted();
    virtual void DisplayBackground();
    // The screen whose picture is drawn behind everything: the lowest
    // visible top-level component, when it is a GUIScreen. A screen hidden
    // under another (an editor under its test-play) gives way to the next.
    GUIScreen* BackdropScreen() const;
    // Draws every top-level component.
    virtual void Display();
    virtual void DisplayEdges(GUIComponent& component, std::uint32_t edge, Rect rect,
                              bool useSections);
    // Rectangle in local coordinates relative to (x, y); null: the current
    // clip's size.
    virtual void DrawText(Zandrel::XFont* font, int x, int y, const std::string& text,
                          std::int32_t alignment, std::uint32_t colour, const Rect* rect = nullptr);
    virtual void DrawTextScaled(Zandrel::XFont* font, int x, int y, const std::string& text,
                                std::int32_t alignment, std::uint32_t colour, const Rect* rect,
                                float scale);
    virtual void DisplayFocusFrame(GUIComponent& component, int x, int y, Rect rect);
    virtual void DrawSection(int x, int y, const Zandrel::tImageSection& section,
                             std::uint32_t colour, int w = -1, int h = -1, int flags = 0);

    // Draws one top-level component (background, edges, content, children);
    // the shell uses it to draw state screens one by one.
    void DisplayTopLevel(Component& component);
    // The update pass of one frame (elapsed seconds).
    void UpdateAll(float elapsed);
    float Elapsed() const { return elapsed_; }

    // A filled box in the current drawing space (scaled with a virtual size).
    void DrawBox(int x, int y, int w, int h, std::uint32_t colour);

    void SetRenderer(Zandrel::XRenderer* renderer) { renderer_ = renderer; }
    Zandrel::XRenderer* Renderer() const { return renderer_; }
    // The display size; also the root's client area when no virtual size is
    // set. Sends the displayer CET_DISPLAY_RESIZED.
    void SetDisplaySize(int width, int height);
    // GUI coordinates drawn scaled onto the display; 0, 0 switches it off.
    void SetVirtualSize(int width, int height);
    Point DisplayToGui(Point p) const;

    // Defaults for new components.
    Zandrel::XFont* DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(Zandrel::XFont* font);
    std::uint32_t DefaultColour(int index) const;
    void SetDefaultColour(int index, std::uint32_t colour);
    const Zandrel::tImageSection& DefaultSection(int slot) const;
    void SetDefaultSection(int slot, const Zandrel::tImageSection& section);
    const std::map<int, Zandrel::tImageSection>& DefaultCustomSections() const {
        return defaultCustomSections_;
    }
    void SetDefaultCustomSection(int slot, const Zandrel::tImageSection& section) {
        defaultCustomSections_[slot] = section;
    }

    // The class registry of GUI documents; the standard classes are
    // registered at construction.
    ClassRegistry& Classes() { return classes_; }

    // The "Screen" background picture: a texture drawn at (0, 0) behind the
    // first top-level component when that is a screen with an image name.
    // The lookup turns an image name into its texture (null: not found);
    // without one, image assets are read through the "AssetLoader" service.
    using ImageLookup = std::function<Zandrel::XTexture*(const std::string&)>;
    void SetImageLookup(ImageLookup lookup) { imageLookup_ = std::move(lookup); }
    Zandrel::XTexture* LookUpImage(const std::string& name) const;

    // Component events.
    bool ProcessEvent(const ComponentEvent& event) override;
    bool ProcessEvent(const OutputEvent& event) override {
        return ComponentContainer::ProcessEvent(event);
    }
    // Input events.
    bool ProcessEvent(const Zandrel::tInputEvent& event) override;

    // Service. "AssetLoader.AssetsLoaded" takes the font asset "GUI.Default"
    // as the default font.
    bool ProcessNotification(const std::string& message, NRV::IService* sender) override;
    void ServiceAdded(const std::string& name, NRV::IService* service) override;
    void ServiceRemoved(const std::string& name, NRV::IService* service) override;
    void OnRegistered() override;
    void OnUnregistered() override;

    // Focuses the first tab stop (in the focus order) of the topmost
    // visible, enabled top-level component; false when it has none. Only
    // the top one is searched: a screen beneath is covered.
    bool FocusFirstStop();

    // Listens to that input service (null: none).
    void AttachInput(Zandrel::XInput* input);

private:
    bool ProcessKeyboard(const ComponentEvent& event, bool& handled);
    Component* FindDirectional(Component* focused, int direction);
    void UpdateTree(Component& component);
    void DrawLine(int x, int y, int w, int h, std::uint32_t colour);

    Zandrel::XRenderer* renderer_ = nullptr;
    Zandrel::XInput* input_ = nullptr;
    Zandrel::XFont* defaultFont_ = nullptr;
    std::array<std::uint32_t, COLOR_COUNT> defaultColours_;
    std::vector<Zandrel::tImageSection> defaultSections_;
    std::map<int, Zandrel::tImageSection> defaultCustomSections_;
    struct ClipState {
        Rect clip;
        Point offset;
        bool empty = false;
    };
    std::vector<ClipState> clipStack_;
    ClipState clip_;
    float elapsed_ = 0;
    int displayWidth_ = 640;
    int displayHeight_ = 480;
    int virtualWidth_ = 0;
    int virtualHeight_ = 0;
    std::int32_t previousButtons_ = 0;
    ImageLookup imageLookup_;
    ClassRegistry classes_;
    ComponentDisplayer* previousCurrent_ = nullptr;
};

} // namespace GUI
