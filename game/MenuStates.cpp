/*
 * Helpers the menu states share: reading keys from the Input service, turning title-screen keys
 * into state events, moving GUI focus on arrow keys, attaching a loaded screen to a state and its
 * buttons, and loading a level as a backdrop picture.
 */
#include "game/MenuStates.h"

#include "core/Environment.h"
#include "game/GameStates.h"
#include "game/Level.h"
#include "game/Tinmarch.h"
#include "gui/ComponentDisplayer.h"
#include "input/XInput.h"

namespace TM::MenuStates {

bool KeyPressed(int key) {
    // False when there is no Input service or the service is not an XInput.
    NRV::IService* service = NRV::Service::Environment::Instance().GetService("Input");
    auto* input = dynamic_cast<Zandrel::XInput*>(service);
    return input != nullptr && input->ReleasedKeyPressed(key);
}

// Every key is checked on each call, so several presses in one frame post several events, in this
// order.
void TitleKeys() {
    if (KeyPressed(KEY_ESCAPE)) {
        PostStateEvent("App.ShutDown");
    }
    if (KeyPressed(KEY_P)) {
        PostStateEvent("App.ChangeState", "GSGame");
    }
    if (KeyPressed(KEY_E)) {
        PostStateEvent("App.ChangeState", "GSEdit");
    }
    if (KeyPressed(KEY_O)) {
        PostStateEvent("App.PushState", "GSOptions");
    }
    if (KeyPressed(KEY_L)) {
        PostStateEvent("App.ChangeState", "GSLevels");
    }
}

void FocusOnArrows() {
    Tinmarch* app = Tinmarch::Instance();
    if (app == nullptr || NRV::Service::Environment::Instance().GetService("GUI") == nullptr) {
        return;
    }
    bool arrow = false;
    // Every arrow is read, so that none of the presses lingers.
    for (int key : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) {
        // KeyPressed comes first in the or, so an arrow already seen never short-circuits the
        // reads of the later ones.
        arrow = KeyPressed(key) || arrow;
    }
    GUI::ComponentDisplayer& gui = app->Displayer();
    // Focus is only set when nothing holds it, so arrows never pull it away from a focused
    // component.
    if (arrow && gui.GetFocus() == nullptr) {
        gui.FocusFirstStop();
    }
}

// Returns false with no app, no GUI service, a screen that does not load, or an Add that gives
// null; state.Screen changes only on success.
bool AttachDocument(State& state, const char* name) {
    Tinmarch* app = Tinmarch::Instance();
    if (app == nullptr || NRV::Service::Environment::Instance().GetService("GUI") == nullptr) {
        return false;
    }
    std::unique_ptr<GUI::Component> document = app->GuiLoader().LoadScreen(name);
    if (document == nullptr) {
        return false;
    }
    // The GUI owns the document; the state manager drops the default screen
    // it made before the push.
    GUI::Component* screen = app->Displayer().Add(std::move(document));
    if (screen == nullptr) {
        return false;
    }
    state.Screen = screen;
    return true;
}

GUI::Component* Find(State& state, std::int32_t id) {
    // Null when the state has no screen yet, as before AttachDocument succeeds.
    return state.Screen != nullptr ? state.Screen->GetComponent(id) : nullptr;
}

bool OnPushed(State& state, std::int32_t id, GUI::OutputHandler handler) {
    GUI::Component* button = Find(state, id);
    if (button == nullptr) {
        return false;
    }
    button->AddHandler(GUI::OET_BUTTON_PUSHED, handler);
    return true;
}

void LoadPicture(Level& level, const char* file, bool dimmed) {
    Tinmarch* app = Tinmarch::Instance();
    level.SetAssets(app);
    if (dimmed) {
        // Dimmed is only ever set here, never cleared.
        level.Dimmed = 1;
    }
    if (app != nullptr) {
        // A missing file loads as an empty buffer, which leaves the level without units and with
        // its grid unchanged; without an app nothing is loaded, but the unit starts are still
        // stored.
        level.Load(app->Levels().Load(file));
    }
    level.StoreUnitStarts();
}

} // namespace TM::MenuStates
