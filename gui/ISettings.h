#pragma once

// What the GUI needs from the program's settings registry: values by name
// and word of changes. The framework implements it over its registry.

#include "core/Delegate.h"

#include <string>

namespace GUI {

// Called with the name of a setting that changed.
using SettingChangeHandler = NRV::Delegate<void(const std::string&)>;

class ISettings {
public:
    virtual ~ISettings() = default;
    // "" when the setting does not exist.
    virtual std::string GetString(const std::string& name) = 0;
    virtual void AddChangeHandler(SettingChangeHandler handler) = 0;
    virtual void RemoveChangeHandler(SettingChangeHandler handler) = 0;
};

// What the GUI needs from a text table: a caption by number in the table's
// current language, and switching that language.
class ITextSource {
public:
    virtual ~ITextSource() = default;
    virtual std::string GetText(std::int32_t id) = 0;
    virtual void SetLanguage(std::int32_t language) = 0;
};

} // namespace GUI
