// Feeds outside bytes to the GUI loader as a GUI document: every screen it
// names is built, added to a displayer, driven by a few mouse and key events
// and updated, so attribute parsing, tree building, hot tips and setting
// substitution all meet hostile input.

#include "gui/ComponentDisplayer.h"
#include "gui/ISettings.h"
#include "gui/Loader.h"
#include "util/XML.h"
#include "util/XMLElement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using NRV::Strings::XML;
using NRV::Strings::XMLElement;

namespace {

class EchoSettings : public GUI::ISettings {
public:
    // Every setting's value names a setting again, the worst case for the
    // substitution of setting names in captions.
    std::string GetString(const std::string& name) override { return "[" + name + "]x"; }
    void AddChangeHandler(GUI::SettingChangeHandler) override {}
    void RemoveChangeHandler(GUI::SettingChangeHandler) override {}
};

class NumberTable : public GUI::ITextSource {
public:
    std::string GetText(std::int32_t id) override { return "text " + std::to_string(id); }
    void SetLanguage(std::int32_t) override {}
};

void Drive(GUI::ComponentDisplayer& displayer) {
    const int points[][3] = {{5, 5, 0}, {20, 20, 1}, {40, 30, 1}, {40, 30, 0}, {300, 200, 2}};
    for (const auto& p : points) {
        displayer.ProcessEvent(Zandrel::tInputEvent{
            Zandrel::IET_MOUSE_UPDATE, Zandrel::PackMousePosition(p[0], p[1]), p[2], {}});
    }
    for (int key : {15, 28, 57, 205, 208}) {
        displayer.ProcessEvent(Zandrel::tInputEvent{Zandrel::IET_MAPPED_KEY_DOWN, key, 0, {}});
        displayer.ProcessEvent(Zandrel::tInputEvent{Zandrel::IET_MAPPED_KEY_UP, key, 0, {}});
    }
    displayer.ProcessEvent(Zandrel::tInputEvent{Zandrel::IET_CHAR, 0, '7', {}});
    displayer.UpdateAll(0.3f);
    displayer.UpdateAll(0.3f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    XML xml;
    if (!xml.Parse(data, size) || xml.FirstNode() == nullptr) {
        return 0;
    }
    const XMLElement& asset = *xml.FirstNode();
    GUI::ComponentDisplayer displayer;
    EchoSettings settings;
    NumberTable table;
    GUI::Loader loader(displayer);
    loader.Initialize(asset, &table, &settings);

    std::vector<std::string> names;
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < asset.ChildCount() && names.size() < 16; ++i) {
        const XMLElement* child = asset.ChildAt(i);
        if (child->Type() == "GUIDocument") {
            for (std::size_t j = 0; j < child->ChildCount() && names.size() < 16; ++j) {
                names.push_back(child->ChildAt(j)->Attribute("Caption"));
            }
        } else {
            names.push_back(child->Attribute("Name"));
        }
        ids.push_back(std::int32_t(i));
    }
    for (const std::string& name : names) {
        if (std::unique_ptr<GUI::Component> screen = loader.LoadScreen(name)) {
            displayer.Add(std::move(screen));
        }
    }
    for (std::int32_t id : ids) {
        if (std::unique_ptr<GUI::Component> screen = loader.LoadScreenByID(id)) {
            displayer.Add(std::move(screen));
        }
    }
    Drive(displayer);
    displayer.DeleteAll();
    return 0;
}
