#pragma once

// The GUI's class registry: creates components by class name, as GUI
// documents name them in "Class". Each created component carries its
// registered name as its class name. The standard names ("GUI.Component",
// "Button", "Label", "Slider", "Scrollbar", "Edit", "Listbox", "Combobox",
// "Hottip", "Screen") are registered by RegisterStandardClasses.

#include "gui/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace GUI {

class ClassRegistry {
public:
    using Creator = std::function<std::unique_ptr<Component>()>;

    void Register(const std::string& name, Creator creator);
    bool IsRegistered(const std::string& name) const { return creators_.contains(name); }
    // Null for an unregistered name.
    std::unique_ptr<Component> Create(const std::string& name) const;

private:
    std::map<std::string, Creator> creators_;
};

void RegisterStandardClasses(ClassRegistry& registry);

} // namespace GUI
