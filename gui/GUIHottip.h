#pragma once

// A delayed tool tip attached to another component (its target): once the
// mouse has stayed on the target for 500 ms of frame time, the tip moves to
// the root (top-most) and shows itself centred above the target; it hides
// when the mouse leaves, the target is hidden, disabled, deleted or taken
// out of the tip's tree. The tip never takes the mouse (FLAG_MOUSE_TRANSPARENT).
//
// The tip listens to its target's output events; it forgets the target when
// the target raises OET_DELETING. Its size follows its caption (FitToText).

#include "gui/GUIComponent.h"

namespace GUI {

class GUIHottip : public GUIComponent {
public:
    static constexpr int DELAY_MS = 500;

    GUIHottip(int x = 0, int y = 0, int width = 0, int height = 0, std::int32_t id = 0);
    ~GUIHottip() override;

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    bool ProcessEvent(const OutputEvent& event) override;
    void Update(float elapsed) override;
    void SetFont(Zandrel::XFont* font) override;
    void SetCaption(const std::string& caption) override;
    void SetTextAlignment(std::int32_t alignment) override;
    void DisplayContent(ComponentDisplayer& displayer, int x, int y) override;
    void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) override;

    virtual void Reposition();
    virtual void FitToText();
    // Null detaches.
    void Attach(Component* target);
    Component* Target() const { return target_; }
    bool IsArmed() const { return armed_; }

private:
    void Disarm();

    std::int32_t attachTo_ = 0;
    bool hasAttachTo_ = false;
    Component* target_ = nullptr;
    int elapsedMs_ = 0;
    bool armed_ = false;
};

} // namespace GUI
