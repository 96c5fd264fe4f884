// Full-screen pictures for the screens, 640 x 480: the title, the level-done
// screen and a calm daytime sky for behind a level. The game's own drawing
// uses none of them; they are there for the screens' documents and for a
// backdrop behind the level should the game draw one. Each goes on the sheet
// "backgrounds" as "Background.Title", "Background.Done" and "Background.Play".
#pragma once

#include "Artwork.h"

namespace Art {

Artwork DrawBackgrounds();

} // namespace Art
