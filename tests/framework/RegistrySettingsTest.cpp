/*
 * Checks RegistrySettings, which adapts a LocalRegistry to the GUI's setting interface: reads pass
 * through, and every kind of registry change reaches each GUI change handler as the key name.
 * Adding a handler twice registers it once, a handler may remove itself while being called, and
 * destroying the adapter stops the registry from calling its handlers.
 */
#include "framework/RegistrySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NRV::Gamebase::RegistrySettings;

struct Listener {
    std::vector<std::string> heard;
    // When set, Changed removes this listener from that adapter during its own call.
    RegistrySettings* removeOnCall = nullptr;

    void Changed(const std::string& name) {
        heard.push_back(name);
        if (removeOnCall != nullptr) {
            removeOnCall->RemoveChangeHandler(
                GUI::SettingChangeHandler::Bind<&Listener::Changed>(this));
        }
    }
    GUI::SettingChangeHandler Handler() {
        return GUI::SettingChangeHandler::Bind<&Listener::Changed>(this);
    }
};

TEST(RegistrySettingsTest, ValuesAndEveryKindOfChangeReachTheGuiUntilItStopsListening) {
    NRV::LocalRegistry registry;
    Listener first;
    Listener second;
    {
        RegistrySettings settings(registry);
        settings.AddChangeHandler(first.Handler());
        settings.AddChangeHandler(first.Handler());
        settings.AddChangeHandler(second.Handler());
        second.removeOnCall = &settings;

        registry.SetString("FX.Volume", "40");
        EXPECT_EQ(settings.GetString("FX.Volume"), "40");
        EXPECT_EQ(settings.GetString("Missing"), "");
        registry.SetInt("FX.Volume", 50);
        registry.Clear();
        EXPECT_EQ(first.heard, (std::vector<std::string>{"FX.Volume", "FX.Volume", "FX.Volume"}));
        // It removed itself while it was told of the first change.
        EXPECT_EQ(second.heard, (std::vector<std::string>{"FX.Volume"}));

        settings.RemoveChangeHandler(first.Handler());
        registry.SetString("GUI.Language", "1");
        EXPECT_EQ(first.heard.size(), 3u);
    }
    // Gone with the adapter: the registry no longer calls it.
    registry.SetString("GUI.Language", "0");
    EXPECT_EQ(first.heard.size(), 3u);
}

} // namespace
