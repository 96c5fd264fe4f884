#include "game/GameStates.h"

namespace TM {

void RegisterMenuStates() {}

} // namespace TM
