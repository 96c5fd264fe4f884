#include "game/GameStates.h"

namespace TM {

void RegisterEditorState() {}

} // namespace TM
