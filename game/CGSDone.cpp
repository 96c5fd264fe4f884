#include "game/CGSDone.h"

#include "game/MenuStates.h"

namespace TM {

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSDone::Clone() const {
    return std::make_unique<CGSDone>(*this);
}

void CGSDone::Init() {
    UpdateWhenCovered = true;
    ScrollFront = SCROLL_START;
    ScrollBack = SCROLL_START;
    MenuStates::AttachDocument(*this, "Done");
    MenuStates::OnPushed(*this, ID_MENU, GUI::OutputHandler::Bind<&CGSDone::OnMenu>(this));
    MenuStates::LoadPicture(Foreground, "data/leveldone2.dat", false);
    MenuStates::LoadPicture(Backdrop, "data/leveldone.dat", true);
    Foreground.Offset.X = ScrollFront;
    Backdrop.Offset.X = ScrollBack;
}

void CGSDone::Display(Zandrel::XRenderer& renderer) {
    Backdrop.Display(renderer);
    Foreground.Display(renderer);
}

void CGSDone::Update(float seconds) {
    ScrollFront += seconds * FRONT_SPEED;
    if (ScrollFront >= SCROLL_END) {
        ScrollFront = SCROLL_START;
        ScrollBack = SCROLL_START;
    }
    ScrollBack += seconds * BACK_SPEED;
    Foreground.Offset.X = ScrollFront;
    Backdrop.Offset.X = ScrollBack;

    if (!covered_) {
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
    MenuStates::Post("App.ChangeState", "GSMenu");
}

} // namespace TM
