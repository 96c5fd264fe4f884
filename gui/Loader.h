#pragma once

// Builds GUI screens from the GUI document of the asset project and keeps
// what the screens need afterwards: hot tips made from "HottipID" or
// "HotTipText", captions translated from a text table, and captions that
// show settings ("[FX.Volume]") and follow their changes.
//
// The document is the GUI asset element's children: either a "GUIDocument"
// element whose "Component" children are the screens (found by "Caption"
// or "ID"), or top-level screen elements (found by "Name" or "ID"). The
// asset element's attributes give the default colours ("Color.WINDOW"...)
// and default custom sections ("CustomSection.Button"...).
//
// The loader owns its copy of the document, never the trees it builds; it
// forgets a component when the component raises OET_DELETING. Documents are
// outside bytes: bad ones give null screens and debug messages, never a
// crash, and trees deeper than MAX_DEPTH are cut there.

#include "core/EventListener.h"
#include "gui/Component.h"
#include "gui/ISettings.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace NRV::Strings {
class XMLElement;
}

namespace GUI {

class ComponentDisplayer;
class GUIHottip;

class Loader : public NRV::EventListener<OutputEvent> {
public:
    static constexpr int MAX_DEPTH = 64;

    explicit Loader(ComponentDisplayer& displayer);
    ~Loader() override;
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Table and settings may be null; both are used, not owned. So is the
    // GUI asset: the screens are built from it whenever they are loaded, so
    // it must live as long as screens are loaded and added (the asset
    // loader keeps it until the assets are released at shutdown); holding
    // no copy keeps the GUI's description in memory once.
    void Initialize(const NRV::Strings::XMLElement& guiAsset, ITextSource* table,
                    ISettings* settings);
    // A freshly built tree, or null when no screen has that name.
    std::unique_ptr<Component> LoadScreen(const std::string& name);
    std::unique_ptr<Component> LoadScreenByID(std::int32_t id);
    // One element and its children; null for a missing or unregistered
    // "Class".
    std::unique_ptr<Component> ComponentFromXML(const NRV::Strings::XMLElement& element);
    void ApplyDefaultValues(Component& component);
    // "GUILoader: No Table set" without a table.
    std::string Text(std::int32_t id);
    void Localize(Component& component);

    std::uint32_t DefaultColour(int index) const;
    // Hot tip made for a component, or null.
    GUIHottip* HottipOf(const Component* component) const;

    bool ProcessEvent(const OutputEvent& event) override;

private:
    using Recorded = std::vector<std::pair<Component*, const NRV::Strings::XMLElement*>>;

    std::unique_ptr<Component> Build(const NRV::Strings::XMLElement& element, Recorded* record,
                                     int depth);
    std::unique_ptr<Component> BuildScreen(const NRV::Strings::XMLElement* element);
    void LocalizeOne(Component& component);
    void ScreenAdded(const OutputEvent& event);
    void SettingChanged(const std::string& name);
    void Track(Component* component);
    void Forget(Component* component, bool stopListening);

    ComponentDisplayer& displayer_;
    const NRV::Strings::XMLElement* document_ = nullptr;
    std::array<std::uint32_t, COLOR_COUNT> defaultColours_{};
    // Custom-section slot to section asset name.
    std::map<int, std::string> defaultCustomSections_;
    ITextSource* table_ = nullptr;
    ISettings* settings_ = nullptr;
    // Screens loaded and not yet added, with their components in creation
    // order.
    std::map<Component*, Recorded> pendingScreens_;
    std::map<const Component*, GUIHottip*> hottips_;
    // Setting name to the components whose captions show it.
    std::map<std::string, std::vector<Component*>> settingUsers_;
    // The caption as written, for components whose captions show settings.
    std::map<const Component*, std::string> captionTemplates_;
    // Components this loader listens to.
    std::set<Component*> tracked_;
};

} // namespace GUI
