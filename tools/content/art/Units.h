// The units' artwork: red and blue tin soldiers, their exits and start posts,
// and the splash, each with its animations and the value list the game reads
// when it creates a unit of that type. Unit sections are drawn at twice the
// size the game shows them (it draws units at half their section's size).
#pragma once

#include "Artwork.h"

namespace Art {

Artwork DrawUnits();

} // namespace Art
