/*
 * Runs the level-done screen. Init loads the "Done" document, binds button ID_MENU to OnMenu and
 * loads the two scrolling scenes. Display and Update pass through to Scenes, and the covered_ flag
 * kept by OnCovered and OnUncovered decides whether the menu keys are read.
 */
#include "game/CGSDone.h"

#include "game/GameStates.h"
#include "game/MenuStates.h"

namespace TM {

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSDone::Clone() const {
    return std::make_unique<CGSDone>(*this);
}

void CGSDone::Init() {
    // Update still runs while another state lies on top, so the scenes keep scrolling and only the
    // keys stop.
    UpdateWhenCovered = true;
    MenuStates::AttachDocument(*this, "Done");
    MenuStates::OnPushed(*this, ID_MENU, GUI::OutputHandler::Bind<&CGSDone::OnMenu>(this));
    Scenes.Load("data/leveldone2.dat", "data/leveldone.dat");
}

void CGSDone::Display(Zandrel::XRenderer& renderer) {
    Scenes.Display(renderer);
}

void CGSDone::Update(float seconds) {
    Scenes.Update(seconds);
    if (!covered_) {
        MenuStates::FocusOnArrows();
        MenuStates::TitleKeys();
    }
}

void CGSDone::OnCovered() {
    covered_ = true;
}

void CGSDone::OnUncovered() {
    covered_ = false;
}

void CGSDone::OnMenu(const GUI::OutputEvent&) {
    PostStateEvent("App.ChangeState", "GSMenu");
}

} // namespace TM
