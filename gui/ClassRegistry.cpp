/*
 * Maps class names to creator functions. Create stamps the name onto each new component so it can
 * report its class later, and RegisterStandardClasses registers the built-in types under their
 * document names.
 */
#include "gui/ClassRegistry.h"

#include "gui/GUIButton.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIEdit.h"
#include "gui/GUIHottip.h"
#include "gui/GUILabel.h"
#include "gui/GUIListBox.h"
#include "gui/GUIScreen.h"
#include "gui/GUIScrollBar.h"
#include "gui/GUISlider.h"

namespace GUI {

void ClassRegistry::Register(const std::string& name, Creator creator) {
    // Registering a name again replaces the earlier creator.
    creators_[name] = std::move(creator);
}

std::unique_ptr<Component> ClassRegistry::Create(const std::string& name) const {
    auto it = creators_.find(name);
    // An empty creator is treated the same as an unregistered name.
    if (it == creators_.end() || !it->second) {
        return nullptr;
    }
    std::unique_ptr<Component> component = it->second();
    if (component != nullptr) {
        // A creator that returns null is passed through without a class name being set.
        component->SetClassName(name);
    }
    return component;
}

namespace {

template <typename T>
ClassRegistry::Creator Make() {
    // Each creator default-constructs T and returns it as a Component pointer.
    return [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
}

} // namespace

void RegisterStandardClasses(ClassRegistry& registry) {
    // Names are exact, case-sensitive map keys.
    registry.Register("GUI.Component", Make<GUIComponent>());
    registry.Register("Button", Make<GUIButton>());
    registry.Register("Label", Make<GUILabel>());
    registry.Register("Slider", Make<GUISlider>());
    registry.Register("Scrollbar", Make<GUIScrollBar>());
    registry.Register("Edit", Make<GUIEdit>());
    registry.Register("Listbox", Make<GUIListBox>());
    registry.Register("Combobox", Make<GUIComboBox>());
    registry.Register("Hottip", Make<GUIHottip>());
    registry.Register("Screen", Make<GUIScreen>());
}

} // namespace GUI
