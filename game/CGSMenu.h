#pragma once

// The title screen ("GSMenu"): two levels scroll sideways behind the title,
// the front one ("data/level0.dat") at 100 pixels a second and a dimmed one
// behind it ("data/levelback.dat") at 50, both starting again every 30
// seconds; a long text runs right to left across the middle. The "Title"
// document offers play (997, key P: goes on at the first unsolved level),
// the level select (995, key L), editor (996, key E), options (998, key O)
// and quit (999, Escape).
//
// While another state lies over the menu (the options, pushed by button or
// key) its four buttons are hidden. The menu keeps scrolling while covered
// (UpdateWhenCovered), but reads the keys only while nothing lies over it:
// otherwise a key meant for the screen on top would also change screens from
// underneath it.
//
// Distances are window pixels, times seconds.

#include "framework/GUIGameState.h"
#include "game/ScrollingScenes.h"
#include "gui/Events.h"
#include "plugins/XRenderer.h"

#include <memory>
#include <string>

namespace TM {

class CGSMenu : public NRV::Gamebase::GUIGameState<Zandrel::XRenderer> {
public:
    static constexpr const char* TICKER_TEXT =
        "       Zed Uze Zadarev is under attack! Lead all soldiers to their targets by placing "
        "blocks to pave their ways. Use the left mouse button to set, mouse wheel to choose "
        "blocks and right click to remove a block. Have fun!";
    static constexpr float FRONT_START = -1000.0f;
    static constexpr float BACK_START = -900.0f;
    // The front level's scroll position at which both start again.
    static constexpr float SCROLL_END = 2000.0f;
    static constexpr float FRONT_SPEED = 100.0f;
    static constexpr float BACK_SPEED = 50.0f;
    static constexpr float TICKER_START = 640.0f;
    // The ticker starts again once its left end has passed this.
    static constexpr float TICKER_END = -5000.0f;
    static constexpr float TICKER_SPEED = 100.0f;
    static constexpr float TICKER_Y = 295.0f;
    // The running text sits on a dark translucent band across the screen,
    // so that it reads over the pale sky and the white castle.
    static constexpr float TICKER_BAND_TOP = 289.0f;
    static constexpr float TICKER_BAND_HEIGHT = 36.0f;
    static constexpr std::uint32_t TICKER_BAND_COLOUR = 0xA0200F05u;

    static constexpr std::int32_t ID_LEVELS = 995;
    static constexpr std::int32_t ID_EDITOR = 996;
    static constexpr std::int32_t ID_PLAY = 997;
    static constexpr std::int32_t ID_OPTIONS = 998;
    static constexpr std::int32_t ID_QUIT = 999;

    std::unique_ptr<IGameState> Clone() const override;
    void Init() override;
    void Display(Zandrel::XRenderer& renderer) override;
    void Update(float seconds) override;
    void OnCovered() override;
    void OnUncovered() override;

    ScrollingScenes Scenes{{FRONT_START, BACK_START, SCROLL_END, FRONT_SPEED, BACK_SPEED}};
    std::string TickerText;
    float TickerX = TICKER_START;

private:
    void OnEditor(const GUI::OutputEvent& event);
    void OnPlay(const GUI::OutputEvent& event);
    void OnLevels(const GUI::OutputEvent& event);
    void OnOptions(const GUI::OutputEvent& event);
    void OnQuit(const GUI::OutputEvent& event);
    void ShowButtons(bool visible);

    bool covered_ = false;
};

} // namespace TM
