#pragma once

// The options screen ("GSOptions"), pushed over the menu or the play state:
// effects and music volume in steps of 10 (settings "FX.Volume" and
// "Music.Volume", 0 to 100), full screen, the scaling of full screen and big
// windows (setting "Display.Scaling", fill or whole multiples; the button
// names the one in use), game controllers' rumble on or off (setting
// "Input.Rumble"), the controls page ("GSControls"), back (399, Escape) and, only when
// pushed with the parameter "Game" ("GSOptions( Game=1 )"), back to the menu
// (398), which is hidden otherwise. The state below shows through, darkened
// by half.
//
// The settings registry (service "GlobalRegistry") stores the volumes; the
// application applies them to the sound and music plug-ins as they change. A volume that has never
// been stored (no configuration file yet) starts from the one the application plays with, so the
// screen never shows 0 % while the game is loud.

#include "framework/GUIGameState.h"
#include "gui/Events.h"
#include "plugins/XRenderer.h"

#include <cstdint>
#include <memory>

namespace TM {

class CGSOptions : public NRV::Gamebase::GUIGameState<Zandrel::XRenderer> {
public:
    static constexpr std::int32_t ID_FX_DOWN = 301;
    static constexpr std::int32_t ID_FX_UP = 302;
    static constexpr std::int32_t ID_FX_LABEL = 303;
    static constexpr std::int32_t ID_MUSIC_DOWN = 311;
    static constexpr std::int32_t ID_MUSIC_UP = 312;
    static constexpr std::int32_t ID_MUSIC_LABEL = 313;
    // The rumble switch (setting "Input.Rumble") and the controls page.
    static constexpr std::int32_t ID_CONTROLS = 392;
    static constexpr std::int32_t ID_RUMBLE = 393;
    static constexpr std::int32_t TEXT_RUMBLE_ON = 390;
    static constexpr std::int32_t TEXT_RUMBLE_OFF = 391;
    static constexpr std::int32_t ID_SCALING = 396;
    static constexpr std::int32_t ID_FULLSCREEN = 397;
    // Captions of the scaling button: the scaling in use.
    static constexpr std::int32_t TEXT_SCALING_FILL = 394;
    static constexpr std::int32_t TEXT_SCALING_WHOLE = 395;
    static constexpr std::int32_t ID_MENU = 398;
    static constexpr std::int32_t ID_BACK = 399;
    static constexpr std::uint32_t SHADE_COLOUR = 0x80000000u;

    // One step down: by 10, but never below 0 (10 and below give 0).
    static int VolumeDown(int volume);
    // One step up: by 10, but never above 100 (90 and above give 100).
    static int VolumeUp(int volume);

    std::unique_ptr<IGameState> Clone() const override;
    void Init() override;
    void Display(Zandrel::XRenderer& renderer) override;
    void Update(float seconds) override;

private:
    void OnFxDown(const GUI::OutputEvent& event);
    void OnFxUp(const GUI::OutputEvent& event);
    void OnMusicDown(const GUI::OutputEvent& event);
    void OnMusicUp(const GUI::OutputEvent& event);
    void OnFullscreen(const GUI::OutputEvent& event);
    void OnScaling(const GUI::OutputEvent& event);
    void OnRumble(const GUI::OutputEvent& event);
    void OnControls(const GUI::OutputEvent& event);
    void OnMenu(const GUI::OutputEvent& event);
    void OnBack(const GUI::OutputEvent& event);

    void ChangeVolume(bool music, int (*step)(int));
    void ShowVolume(bool music);
    void ShowScaling();
    void ShowRumble();
};

} // namespace TM
