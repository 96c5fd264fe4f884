#pragma once

// The level-done screen ("GSDone"), reached after the last level: two level
// scenes scroll sideways as on the title screen ("data/leveldone2.dat" in
// front at 100 pixels a second, the dimmed "data/leveldone.dat" behind it
// at 50; both start again once the front one reaches 1600), and the "Done"
// document's button 400 leads back to the menu. The keys are the menu's:
// Escape quits, P plays, E edits, O opens the options. The play state's
// music goes on.
//
// Like the menu it reads the keys only while nothing lies over it.

#include "framework/GUIGameState.h"
#include "game/ScrollingScenes.h"
#include "gui/Events.h"
#include "plugins/XRenderer.h"

#include <memory>

namespace TM {

class CGSDone : public NRV::Gamebase::GUIGameState<Zandrel::XRenderer> {
public:
    static constexpr float SCROLL_START = -1000.0f;
    static constexpr float SCROLL_END = 1600.0f;
    static constexpr float FRONT_SPEED = 100.0f;
    static constexpr float BACK_SPEED = 50.0f;
    static constexpr std::int32_t ID_MENU = 400;

    std::unique_ptr<IGameState> Clone() const override;
    void Init() override;
    void Display(Zandrel::XRenderer& renderer) override;
    void Update(float seconds) override;
    void OnCovered() override;
    void OnUncovered() override;

    ScrollingScenes Scenes{{SCROLL_START, SCROLL_START, SCROLL_END, FRONT_SPEED, BACK_SPEED}};

private:
    void OnMenu(const GUI::OutputEvent& event);

    bool covered_ = false;
};

} // namespace TM
