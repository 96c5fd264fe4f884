#pragma once

// Registers the game's states with the state factory under their names:
// "GSGame" (play), "GSMenu", "GSOptions", "GSDone", "GSLevels" (title,
// options, level done, level select) and "GSEdit" (level editor). The application calls it once at
// construction; calling it again re-registers the same creators.
//
// Also what every state uses to change screens: posting the state events
// and registering a state's creator.

#include "framework/StateFactory.h"
#include "plugins/XRenderer.h"

#include <memory>
#include <string>

namespace TM {

void RegisterGameStates();

// One per family of states, each defined beside its states.
void RegisterPlayState();
void RegisterMenuStates();
void RegisterEditorState();

// Registers T's creator with the state factory under the name.
template <typename T>
void RegisterState(const char* name) {
    NRV::Gamebase::StateFactory<Zandrel::XRenderer>::Instance().Register(
        name, [] { return std::make_unique<T>(); }, true);
}

// Posts a state event ("App.ChangeState", "App.PushState" with a state
// text, "App.PopState" and "App.ShutDown" without); it is handled in the
// frame loop's event pass, never inside the caller.
void PostStateEvent(const std::string& name, const std::string& text = {});

} // namespace TM
