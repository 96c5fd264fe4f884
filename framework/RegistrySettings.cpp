/*
 * Forwards reads to the registry and fans each registry change out to the GUI handlers, passing
 * only the key and dropping the change kind. The constructor registers a member delegate bound to
 * this object, and the destructor removes an equal one, so the registry never calls into a
 * destroyed adapter.
 */
#include "framework/RegistrySettings.h"

#include <algorithm>

namespace NRV::Gamebase {

RegistrySettings::RegistrySettings(LocalRegistry& registry) : registry_(registry) {
    registry_.AddHandler(LocalRegistry::Handler::Bind<&RegistrySettings::OnRegistryChanged>(this));
}

RegistrySettings::~RegistrySettings() {
    // Removal works because a freshly bound delegate for the same member and object compares equal
    // to the one added in the constructor.
    registry_.RemoveHandler(
        LocalRegistry::Handler::Bind<&RegistrySettings::OnRegistryChanged>(this));
}

std::string RegistrySettings::GetString(const std::string& name) {
    return registry_.GetString(name);
}

void RegistrySettings::AddChangeHandler(GUI::SettingChangeHandler handler) {
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        handlers_.push_back(handler);
    }
}

void RegistrySettings::RemoveChangeHandler(GUI::SettingChangeHandler handler) {
    std::erase(handlers_, handler);
}

void RegistrySettings::OnRegistryChanged(int, const std::string& key) {
    // A handler may remove itself (or others) while it is told.
    const auto handlers = handlers_;
    for (const GUI::SettingChangeHandler& handler : handlers) {
        // Checking the live list skips any handler that an earlier handler removed in this round;
        // a handler added during the round is first told on the next change.
        if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) {
            handler(key);
        }
    }
}

} // namespace NRV::Gamebase
