/*
 * Runs the options screen over whichever state pushed it. Init binds every button to a handler,
 * shows the back-to-menu button only for the "Game" parameter and fills in all four captions. Each
 * handler changes one value in the settings registry (service "GlobalRegistry") and then refreshes
 * its caption through the matching Show method. Scaling and rumble also need that registry to be
 * the framework; when the service is missing or of another kind, these handlers and captions do
 * nothing.
 */
#include "game/CGSOptions.h"

#include "core/Environment.h"
#include "framework/Framework.h"
#include "framework/LocalRegistry.h"
#include "game/GameStates.h"
#include "game/MenuStates.h"
#include "game/Tinmarch.h"

#include <cstdio>

namespace TM {

namespace {

constexpr int VOLUME_STEP = 10;
constexpr int VOLUME_MAX = 100;

// Ties a volume's registry key, label format and label component together, so one code path serves
// both volumes, picked by the music flag.
struct VolumeSetting {
    const char* key;
    const char* format;
    std::int32_t label;
};

// "%%" prints a literal percent sign, so 70 shows as "FX Volume 70 %".
constexpr VolumeSetting FX{"FX.Volume", "FX Volume %d %%", CGSOptions::ID_FX_LABEL};
constexpr VolumeSetting MUSIC{"Music.Volume", "Music Volume %d %%", CGSOptions::ID_MUSIC_LABEL};

const VolumeSetting& SettingOf(bool music) {
    return music ? MUSIC : FX;
}

// dynamic_cast yields null both when the service is absent and when it is not a LocalRegistry;
// every caller checks for that.
NRV::LocalRegistry* Settings() {
    return dynamic_cast<NRV::LocalRegistry*>(
        NRV::Service::Environment::Instance().GetService("GlobalRegistry"));
}

// An empty string means the key was never stored; then a registry that is also the framework
// answers with the volume it plays at. Otherwise the stored integer is read.
int CurrentVolume(const NRV::LocalRegistry& settings, bool music) {
    const VolumeSetting& setting = SettingOf(music);
    if (settings.GetString(setting.key).empty()) {
        if (const auto* framework = dynamic_cast<const NRV::Gamebase::Framework*>(&settings)) {
            return music ? framework->MusicVolume() : framework->EffectsVolume();
        }
    }
    return settings.GetInt(setting.key);
}

} // namespace

// A volume off the 10 grid keeps its remainder until it reaches 0: 35 goes to 25, 15, 5, then 0.
int CGSOptions::VolumeDown(int volume) {
    return volume > VOLUME_STEP ? volume - VOLUME_STEP : 0;
}

// For example 85 goes to 95 and then to 100, as 95 is not below 90.
int CGSOptions::VolumeUp(int volume) {
    return volume < VOLUME_MAX - VOLUME_STEP ? volume + VOLUME_STEP : VOLUME_MAX;
}

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSOptions::Clone() const {
    return std::make_unique<CGSOptions>(*this);
}

void CGSOptions::Init() {
    MenuStates::AttachDocument(*this, "Options");
    MenuStates::OnPushed(*this, ID_FX_DOWN, GUI::OutputHandler::Bind<&CGSOptions::OnFxDown>(this));
    MenuStates::OnPushed(*this, ID_FX_UP, GUI::OutputHandler::Bind<&CGSOptions::OnFxUp>(this));
    MenuStates::OnPushed(*this, ID_MUSIC_DOWN,
                         GUI::OutputHandler::Bind<&CGSOptions::OnMusicDown>(this));
    MenuStates::OnPushed(*this, ID_MUSIC_UP,
                         GUI::OutputHandler::Bind<&CGSOptions::OnMusicUp>(this));
    MenuStates::OnPushed(*this, ID_FULLSCREEN,
                         GUI::OutputHandler::Bind<&CGSOptions::OnFullscreen>(this));
    MenuStates::OnPushed(*this, ID_SCALING, GUI::OutputHandler::Bind<&CGSOptions::OnScaling>(this));
    MenuStates::OnPushed(*this, ID_RUMBLE, GUI::OutputHandler::Bind<&CGSOptions::OnRumble>(this));
    MenuStates::OnPushed(*this, ID_CONTROLS,
                         GUI::OutputHandler::Bind<&CGSOptions::OnControls>(this));
    MenuStates::OnPushed(*this, ID_BACK, GUI::OutputHandler::Bind<&CGSOptions::OnBack>(this));
    // Without "Game" the button is hidden and gets no handler.
    if (Params.contains("Game")) {
        MenuStates::OnPushed(*this, ID_MENU, GUI::OutputHandler::Bind<&CGSOptions::OnMenu>(this));
    } else if (GUI::Component* menu = MenuStates::Find(*this, ID_MENU)) {
        menu->SetVisible(false);
    }
    // Both volume labels and both switch captions are set on entry, so they show the stored
    // settings before any click.
    ShowVolume(false);
    ShowVolume(true);
    ShowScaling();
    ShowRumble();
}

void CGSOptions::Display(Zandrel::XRenderer& renderer) {
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    // Covers the whole 640 x 480 view every frame with the translucent shade, through which the
    // state below still shows.
    renderer.DrawBox(0, 0, 640, 480, SHADE_COLOUR, SHADE_COLOUR, SHADE_COLOUR, SHADE_COLOUR, 0);
}

void CGSOptions::Update(float) {
    MenuStates::FocusOnArrows();
    if (MenuStates::KeyPressed(MenuStates::KEY_ESCAPE)) {
        PostStateEvent("App.PopState");
    }
}

void CGSOptions::OnFxDown(const GUI::OutputEvent&) {
    ChangeVolume(false, &VolumeDown);
}

void CGSOptions::OnFxUp(const GUI::OutputEvent&) {
    ChangeVolume(false, &VolumeUp);
}

void CGSOptions::OnMusicDown(const GUI::OutputEvent&) {
    ChangeVolume(true, &VolumeDown);
}

void CGSOptions::OnMusicUp(const GUI::OutputEvent&) {
    ChangeVolume(true, &VolumeUp);
}

void CGSOptions::OnFullscreen(const GUI::OutputEvent&) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->ToggleFullscreen();
    }
}

void CGSOptions::OnScaling(const GUI::OutputEvent&) {
    auto* settings = dynamic_cast<NRV::Gamebase::Framework*>(Settings());
    if (settings == nullptr) {
        return;
    }
    // Any mode other than Fill switches to Fill, and Fill switches to Whole.
    const bool fill = settings->ScalingMode() == Platform::Scaling::Fill;
    settings->SetInt(NRV::Gamebase::Framework::SCALING_KEY,
                     int(fill ? Platform::Scaling::Whole : Platform::Scaling::Fill));
    // Refreshed after storing, so the caption names the mode now in use.
    ShowScaling();
}

void CGSOptions::ShowScaling() {
    auto* settings = dynamic_cast<NRV::Gamebase::Framework*>(Settings());
    GUI::Component* button = MenuStates::Find(*this, ID_SCALING);
    Tinmarch* app = Tinmarch::Instance();
    // If any of the three is missing, the caption is left as it was.
    if (settings == nullptr || button == nullptr || app == nullptr) {
        return;
    }
    const bool fill = settings->ScalingMode() == Platform::Scaling::Fill;
    button->SetCaption(app->GuiLoader().Text(fill ? TEXT_SCALING_FILL : TEXT_SCALING_WHOLE));
}

void CGSOptions::OnRumble(const GUI::OutputEvent&) {
    auto* settings = dynamic_cast<NRV::Gamebase::Framework*>(Settings());
    if (settings == nullptr) {
        return;
    }
    // Stores 1 when rumble is off and 0 when it is on.
    settings->SetInt(NRV::Gamebase::Framework::RUMBLE_KEY, settings->RumbleOn() ? 0 : 1);
    ShowRumble();
}

void CGSOptions::ShowRumble() {
    auto* settings = dynamic_cast<NRV::Gamebase::Framework*>(Settings());
    GUI::Component* button = MenuStates::Find(*this, ID_RUMBLE);
    Tinmarch* app = Tinmarch::Instance();
    if (settings == nullptr || button == nullptr || app == nullptr) {
        return;
    }
    button->SetCaption(
        app->GuiLoader().Text(settings->RumbleOn() ? TEXT_RUMBLE_ON : TEXT_RUMBLE_OFF));
}

void CGSOptions::OnControls(const GUI::OutputEvent&) {
    PostStateEvent("App.PushState", "GSControls");
}

void CGSOptions::OnMenu(const GUI::OutputEvent&) {
    // Posted in this order, so the options layer is removed first and the change then replaces the
    // state that was underneath it with the menu.
    PostStateEvent("App.PopState");
    PostStateEvent("App.ChangeState", "GSMenu");
}

void CGSOptions::OnBack(const GUI::OutputEvent&) {
    PostStateEvent("App.PopState");
}

// Step is VolumeDown or VolumeUp: music at 40 with VolumeUp stores 50. Without a registry nothing
// is stored, relabelled or played.
void CGSOptions::ChangeVolume(bool music, int (*step)(int)) {
    NRV::LocalRegistry* settings = Settings();
    if (settings == nullptr) {
        return;
    }
    settings->SetInt(SettingOf(music).key, step(CurrentVolume(*settings, music)));
    ShowVolume(music);
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->PlaySound("Button");
    }
}

void CGSOptions::ShowVolume(bool music) {
    NRV::LocalRegistry* settings = Settings();
    GUI::Component* label = MenuStates::Find(*this, SettingOf(music).label);
    if (settings == nullptr || label == nullptr) {
        return;
    }
    // The longest text, "Music Volume 100 %", has 18 characters, and snprintf cuts anything longer
    // at the buffer size.
    char text[64];
    std::snprintf(text, sizeof text, SettingOf(music).format, CurrentVolume(*settings, music));
    label->SetCaption(text);
}

} // namespace TM
