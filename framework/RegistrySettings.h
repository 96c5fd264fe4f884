#pragma once

// The GUI's view of the settings registry: values by name and word of every
// change (added, changed or removed key). The GUI loader uses it for
// captions that show settings ("[FX.Volume]") and for "GUI.Language".
//
// The registry is used, not owned, and must outlive this object; the
// adapter listens to it from construction to destruction.

#include "framework/LocalRegistry.h"
#include "gui/ISettings.h"

#include <vector>

namespace NRV::Gamebase {

class RegistrySettings : public GUI::ISettings {
public:
    explicit RegistrySettings(LocalRegistry& registry);
    ~RegistrySettings() override;
    RegistrySettings(const RegistrySettings&) = delete;
    RegistrySettings& operator=(const RegistrySettings&) = delete;

    std::string GetString(const std::string& name) override;
    // An equal handler is added once.
    void AddChangeHandler(GUI::SettingChangeHandler handler) override;
    void RemoveChangeHandler(GUI::SettingChangeHandler handler) override;

private:
    void OnRegistryChanged(int kind, const std::string& key);

    LocalRegistry& registry_;
    std::vector<GUI::SettingChangeHandler> handlers_;
};

} // namespace NRV::Gamebase
