#include "game/GameStates.h"

namespace TM {

void RegisterPlayState() {}

} // namespace TM
