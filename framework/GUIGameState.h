#pragma once

// A game state with a GUI screen: the top-level component that holds the
// state's widgets and, through the owner-draw event, the state's own
// drawing (Display). The GUI game-state manager creates the screen just
// before the push, shows it while the state is on the stack and deletes it
// through the GUI just after the state is removed; a state may build its own
// screen in Init instead. The GUI displayer owns the screen; the state only
// points to it (a copy of a state points to the same screen). Without a
// "GUI" service the screen stays null and the state is not drawn.

#include "framework/IGameState.h"

namespace GUI {
class Component;
}

namespace NRV::Gamebase {

template <typename Renderer>
class GUIGameState : public IGameState<Renderer> {
public:
    GUI::Component* Screen = nullptr;
};

} // namespace NRV::Gamebase
