#pragma once

// The controls page ("GSControls"), pushed over the options: what every
// key, mouse button and game controller button does, in the player's
// language (the "Controls" document's labels take their texts from the GUI
// text table). Back (399), Escape or a controller's B pop it. The state
// below shows through, darkened.

#include "framework/GUIGameState.h"
#include "gui/Events.h"
#include "plugins/XRenderer.h"

#include <cstdint>
#include <memory>

namespace TM {

class CGSControls : public NRV::Gamebase::GUIGameState<Zandrel::XRenderer> {
public:
    static constexpr std::int32_t ID_BACK = 399;
    static constexpr std::uint32_t SHADE_COLOUR = 0xA0000000u;

    std::unique_ptr<IGameState> Clone() const override;
    void Init() override;
    void Display(Zandrel::XRenderer& renderer) override;
    void Update(float seconds) override;

private:
    void OnBack(const GUI::OutputEvent& event);
};

} // namespace TM
