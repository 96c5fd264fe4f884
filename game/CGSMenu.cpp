/*
 * Registers the menu-side states by name and runs the title screen. Init starts the title music,
 * restarts the ticker, attaches the "Title" document and binds each button to a handler that only
 * posts a state event. Each frame Update advances the scenes and the ticker, and Display draws the
 * scenes first, then a band and the ticker text on top. OnCovered and OnUncovered share the
 * covered_ flag with Update, which reads the title keys only while nothing lies over the menu.
 */
#include "game/CGSMenu.h"

#include "game/CGSControls.h"
#include "game/CGSDone.h"
#include "game/CGSLevels.h"
#include "game/CGSOptions.h"
#include "game/GameStates.h"
#include "game/MenuStates.h"
#include "game/Tinmarch.h"

namespace TM {

namespace {

constexpr std::uint32_t TICKER_COLOUR = 0xFFFFFFFFu;

} // namespace

// These names are what the posted "App.ChangeState" and "App.PushState" events refer to;
// "GSLevels", for example, is the state OnLevels changes to.
void RegisterMenuStates() {
    RegisterState<CGSMenu>("GSMenu");
    RegisterState<CGSOptions>("GSOptions");
    RegisterState<CGSDone>("GSDone");
    RegisterState<CGSLevels>("GSLevels");
    RegisterState<CGSControls>("GSControls");
}

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSMenu::Clone() const {
    return std::make_unique<CGSMenu>(*this);
}

void CGSMenu::Init() {
    // Keeps the scenes and the ticker moving while the options lie over the title; the keys are
    // held back separately, through covered_ in Update.
    UpdateWhenCovered = true;
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->PlayMusic("title.mid.ogg");
    }
    // Init resets the ticker, so a title entered again starts its text at the right edge (x 640).
    TickerText = TICKER_TEXT;
    TickerX = TICKER_START;

    MenuStates::AttachDocument(*this, "Title");
    MenuStates::OnPushed(*this, ID_EDITOR, GUI::OutputHandler::Bind<&CGSMenu::OnEditor>(this));
    MenuStates::OnPushed(*this, ID_PLAY, GUI::OutputHandler::Bind<&CGSMenu::OnPlay>(this));
    MenuStates::OnPushed(*this, ID_LEVELS, GUI::OutputHandler::Bind<&CGSMenu::OnLevels>(this));
    MenuStates::OnPushed(*this, ID_OPTIONS, GUI::OutputHandler::Bind<&CGSMenu::OnOptions>(this));
    MenuStates::OnPushed(*this, ID_QUIT, GUI::OutputHandler::Bind<&CGSMenu::OnQuit>(this));

    Scenes.Load("data/level0.dat", "data/levelback.dat");
}

void CGSMenu::Display(Zandrel::XRenderer& renderer) {
    Scenes.Display(renderer);
    Tinmarch* app = Tinmarch::Instance();
    // Without the application the font stays null and is passed to DrawText as it is.
    Zandrel::XFont* font = app != nullptr ? app->Font("TIG") : nullptr;
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    const std::uint32_t band = TICKER_BAND_COLOUR;
    renderer.DrawBox(0, TICKER_BAND_TOP, 640, TICKER_BAND_HEIGHT, band, band, band, band, 0);
    // Truncating to int draws on whole pixels: 123.7 is drawn at 123, and -4.6 at -4.
    renderer.DrawText(font, float(int(TickerX)), TICKER_Y, TickerText, TICKER_COLOUR, 0);
}

void CGSMenu::Update(float seconds) {
    Scenes.Update(seconds);

    // At 100 pixels a second the text runs from 640 to below -5000 in a little over 56.4 seconds
    // ((640 + 5000) / 100), then starts again at exactly 640, dropping the overshoot.
    TickerX -= seconds * TICKER_SPEED;
    if (TickerX < TICKER_END) {
        TickerX = TICKER_START;
    }

    if (!covered_) {
        MenuStates::FocusOnArrows();
        MenuStates::TitleKeys();
    }
}

void CGSMenu::OnCovered() {
    covered_ = true;
    // Whatever covers the title (the options, by button or by key) gets it
    // without the row of buttons, which it does not cover.
    ShowButtons(false);
}

void CGSMenu::OnUncovered() {
    covered_ = false;
    ShowButtons(true);
}

void CGSMenu::OnEditor(const GUI::OutputEvent&) {
    PostStateEvent("App.ChangeState", "GSEdit");
}

void CGSMenu::OnPlay(const GUI::OutputEvent&) {
    // No "Level" parameter is given, so the game state picks its own level.
    PostStateEvent("App.ChangeState", "GSGame");
}

void CGSMenu::OnLevels(const GUI::OutputEvent&) {
    PostStateEvent("App.ChangeState", "GSLevels");
}

void CGSMenu::OnOptions(const GUI::OutputEvent&) {
    // Pushed rather than changed, so the title stays underneath and is covered, not replaced.
    PostStateEvent("App.PushState", "GSOptions");
}

void CGSMenu::OnQuit(const GUI::OutputEvent&) {
    PostStateEvent("App.ShutDown");
}

void CGSMenu::ShowButtons(bool visible) {
    // All of them: a button left showing under the shade looks usable.
    for (std::int32_t id : {ID_LEVELS, ID_EDITOR, ID_PLAY, ID_OPTIONS, ID_QUIT}) {
        // A button missing from the document is skipped, since Find then returns null.
        if (GUI::Component* button = MenuStates::Find(*this, id)) {
            button->SetVisible(visible);
        }
    }
}

} // namespace TM
