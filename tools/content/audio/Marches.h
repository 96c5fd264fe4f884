// The game's two marches for a toy army, written as scores for the mixer.
// Each is a loop: its last bar leads back into its first.
#pragma once

#include "Score.h"

namespace Synth {

// "title.mid.ogg": grand and cheerful, 2/4. Strains A A' B A'' in G major,
// a trio in C major with its repeat, and a four-bar turn back to G.
Piece TitleMarch();

// "ingame1.mid.ogg": a calm 6/8 march in F major that does not tire a player
// thinking over a puzzle: A A' B A'', the B strain in D minor.
Piece IngameMarch();

} // namespace Synth
