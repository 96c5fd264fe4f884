#include "game/GameStates.h"

namespace TM {

void RegisterGameStates() {
    RegisterMenuStates();
    RegisterPlayState();
    RegisterEditorState();
}

} // namespace TM
