/*
 * Registers each state family in turn and posts state events on the shared event queue with zero
 * arguments.
 */
#include "game/GameStates.h"

#include "core/EventQueue.h"

namespace TM {

void RegisterGameStates() {
    RegisterMenuStates();
    RegisterPlayState();
    RegisterEditorState();
}

void PostStateEvent(const std::string& name, const std::string& text) {
    NRV::EventQueue::Instance().PostEvent(name, text, 0, 0, 0, 0);
}

} // namespace TM
