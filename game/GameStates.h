#pragma once

// Registers the game's states with the state factory under their names:
// "GSGame" (play), "GSMenu", "GSOptions", "GSDone" (title, options, level
// done) and "GSEdit" (level editor). The application calls it once at
// construction; calling it again re-registers the same creators.

namespace TM {

void RegisterGameStates();

// One per family of states, each defined beside its states.
void RegisterPlayState();
void RegisterMenuStates();
void RegisterEditorState();

} // namespace TM
