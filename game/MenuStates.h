#pragma once

// What the title menu, the options screen and the level-done screen share:
// reading keys, putting a GUI document on a
// state's screen and wiring its buttons, and loading a level that is only a
// picture. Each of them works headless: without the application, the input
// service, the GUI or a level file the part concerned is simply skipped.

#include "framework/GUIGameState.h"
#include "gui/Component.h"
#include "plugins/XRenderer.h"

#include <cstdint>
#include <string>

namespace TM {

class Level;

namespace MenuStates {

using State = NRV::Gamebase::GUIGameState<Zandrel::XRenderer>;

// Key codes the three states react to.
inline constexpr int KEY_ESCAPE = 1;
inline constexpr int KEY_E = 18;
inline constexpr int KEY_O = 24;
inline constexpr int KEY_P = 25;
inline constexpr int KEY_L = 38;
inline constexpr int KEY_UP = 200;
inline constexpr int KEY_LEFT = 203;
inline constexpr int KEY_RIGHT = 205;
inline constexpr int KEY_DOWN = 208;

// A press of the key that has not been consumed yet, from the "Input"
// service; false without one.
bool KeyPressed(int key);

// The keys of the title and level-done screens, in this order: Escape
// quits, P plays, E opens the editor, O pushes the options, L opens the
// level select.
void TitleKeys();

// An arrow key pressed while nothing has the keyboard focus gives it to the
// first button of the top screen; from there the GUI moves it with the
// arrows and Tab, and Return or Space presses it. For screens of buttons
// only: where the arrows mean something else (play, the editor, the level
// select) they are not read.
void FocusOnArrows();

// Makes the named GUI document the state's screen, owned by the GUI. Without
// the application, the GUI or the document the screen stays as it was;
// false then.
bool AttachDocument(State& state, const char* name);

// The component with that ID on the state's screen, or null.
GUI::Component* Find(State& state, std::int32_t id);

// Registers the button-pushed handler on the component with that ID; false
// when the screen lacks it.
bool OnPushed(State& state, std::int32_t id, GUI::OutputHandler handler);

// Reads a level file into the level for drawing only: the per-user folder
// first, then the program's. A missing file leaves the level as it was.
void LoadPicture(Level& level, const char* file, bool dimmed);

} // namespace MenuStates
} // namespace TM
