/*
 * Runs the controls page as a GUI game state. Init attaches the "Controls" document and wires its
 * back button. Display shades the screen, and Escape or that button pops the state by posting
 * App.PopState.
 */
#include "game/CGSControls.h"

#include "game/GameStates.h"
#include "game/MenuStates.h"

namespace TM {

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSControls::Clone() const {
    return std::make_unique<CGSControls>(*this);
}

void CGSControls::Init() {
    MenuStates::AttachDocument(*this, "Controls");
    MenuStates::OnPushed(*this, ID_BACK, GUI::OutputHandler::Bind<&CGSControls::OnBack>(this));
}

void CGSControls::Display(Zandrel::XRenderer& renderer) {
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    // Covers the 640 by 480 screen with SHADE_COLOUR at all four corners, with no texture bound.
    renderer.DrawBox(0, 0, 640, 480, SHADE_COLOUR, SHADE_COLOUR, SHADE_COLOUR, SHADE_COLOUR, 0);
}

void CGSControls::Update(float) {
    MenuStates::FocusOnArrows();
    if (MenuStates::KeyPressed(MenuStates::KEY_ESCAPE)) {
        PostStateEvent("App.PopState");
    }
}

void CGSControls::OnBack(const GUI::OutputEvent&) {
    PostStateEvent("App.PopState");
}

} // namespace TM
