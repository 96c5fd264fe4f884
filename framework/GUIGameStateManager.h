#pragma once

// The state stack bound to the GUI: every GUIGameState on the stack has a
// screen, a top-level component of the "GUI" service (the component
// displayer), created just before the push, drawn by the state's Display
// through the owner-draw event while the state lives, and deleted through
// the GUI just after the state is removed.
//
// The binding is a manager-event handler of this manager (kinds 1, 2 and 4)
// that looks up the services "GUI" and "WindowFrame" on every call, so the
// manager works before and after the GUI exists; without "GUI" states have
// no screens and are not drawn. States that are not GUIGameStates are left
// alone.
//
// A state may build its own screen in Init: either add it to the GUI itself
// (Screen = displayer.Add(loader.LoadScreen(...))) or leave it without a
// parent, in which case the manager adds it and the GUI owns it. The default
// screen made before the push is then deleted. Any screen the manager made
// belongs to the GUI (or, while there is no window frame to size it by, to
// the manager until the push ends); a state never owns its screen.

#include "core/Environment.h"
#include "framework/GUIGameState.h"
#include "framework/IGameStateManager.h"
#include "framework/RenderFrame.h"
#include "gui/ComponentDisplayer.h"
#include "gui/GUIComponent.h"
#include "platform/DebugOutput.h"

#include <map>
#include <memory>

namespace NRV::Gamebase {

template <typename Renderer>
class GUIGameStateManager : public IGameStateManager<Renderer> {
public:
    using Base = IGameStateManager<Renderer>;
    using State = typename Base::State;
    using ScreenState = GUIGameState<Renderer>;

    static constexpr const char* SCREEN_CLASS = "Screen";

    GUIGameStateManager() {
        Base::AddHandler(Base::Handler::template Bind<&GUIGameStateManager::OnManagerEvent>(this));
    }
    ~GUIGameStateManager() override {
        Base::RemoveHandler(
            Base::Handler::template Bind<&GUIGameStateManager::OnManagerEvent>(this));
        // The screens may outlive the manager in the GUI; they must not call
        // back into it.
        for (std::size_t i = 0; i < Base::StateCount(); ++i) {
            auto* state = dynamic_cast<ScreenState*>(Base::StateAt(i));
            if (state != nullptr && state->Screen != nullptr) {
                state->Screen->RemoveHandler(
                    GUI::OET_OWNER_DRAW,
                    GUI::OutputHandler::Bind<&GUIGameStateManager::OnOwnerDraw>(this));
            }
        }
    }

private:
    struct Made {
        GUI::Component* screen = nullptr;
        // Held here while the screen is in no tree yet.
        std::unique_ptr<GUI::Component> unparented;
    };

    static GUI::ComponentDisplayer* FindGui() {
        return dynamic_cast<GUI::ComponentDisplayer*>(
            Service::Environment::Instance().GetService("GUI"));
    }
    static RenderFrame* FindFrame() {
        return dynamic_cast<RenderFrame*>(
            Service::Environment::Instance().GetService("WindowFrame"));
    }

    static std::unique_ptr<GUI::Component> MakeScreen(GUI::ComponentDisplayer& gui) {
        std::unique_ptr<GUI::Component> screen = gui.Classes().Create(SCREEN_CLASS);
        if (screen == nullptr) {
            Error("Screen is not a registered GUI class (add GUIScreen to project!)");
        }
        return screen;
    }

    // Sized to the window frame in GUI coordinates; false without a frame.
    static bool SizeToFrame(GUI::ComponentDisplayer& gui, GUI::Component& screen) {
        RenderFrame* frame = FindFrame();
        if (frame == nullptr) {
            return false;
        }
        const DisplaySettings& display = frame->Display();
        GUI::Point size = gui.DisplayToGui({display.Width, display.Height});
        screen.SetSize(size.X, size.Y);
        return true;
    }

    void OnManagerEvent(int kind, State* state) {
        auto* owner = dynamic_cast<ScreenState*>(state);
        if (owner == nullptr) {
            return;
        }
        switch (kind) {
        case MANAGER_BEFORE_PUSH:
            BeforePush(*owner);
            break;
        case MANAGER_AFTER_PUSH:
            AfterPush(*owner);
            break;
        case MANAGER_AFTER_REMOVE:
            AfterRemove(*owner);
            break;
        default:
            break;
        }
    }

    void BeforePush(ScreenState& state) {
        GUI::ComponentDisplayer* gui = FindGui();
        if (gui == nullptr || state.Screen != nullptr) {
            return;
        }
        std::unique_ptr<GUI::Component> screen = MakeScreen(*gui);
        if (screen == nullptr) {
            return;
        }
        Made& made = made_[&state];
        made.screen = screen.get();
        state.Screen = screen.get();
        if (SizeToFrame(*gui, *screen)) {
            gui->Add(std::move(screen));
        } else {
            made.unparented = std::move(screen);
        }
    }

    void AfterPush(ScreenState& state) {
        GUI::ComponentDisplayer* gui = FindGui();
        if (gui == nullptr) {
            return;
        }
        std::unique_ptr<GUI::Component> kept;
        auto it = made_.find(&state);
        if (it != made_.end()) {
            if (it->second.screen != state.Screen) {
                // Init built the state's own screen; the default one goes.
                Discard(*gui, it->second);
            } else {
                kept = std::move(it->second.unparented);
            }
            made_.erase(it);
        }
        if (state.Screen == nullptr) {
            kept = MakeScreen(*gui);
            if (kept == nullptr) {
                return;
            }
            SizeToFrame(*gui, *kept);
            state.Screen = kept.get();
        }
        GUI::Component* screen = state.Screen;
        screen->ModifyFlags(GUI::FLAG_OWNER_DRAWN, 0);
        screen->AddHandler(GUI::OET_OWNER_DRAW,
                           GUI::OutputHandler::Bind<&GUIGameStateManager::OnOwnerDraw>(this));
        // Taken before adding: once in the GUI the screen answers with the
        // GUI's focus.
        GUI::Component* focus = screen->GetFocus();
        if (screen->Parent() == nullptr) {
            // A screen in no tree would be owned by nobody; the GUI takes
            // every such screen, not only one the state built.
            if (kept != nullptr && kept.get() == screen) {
                gui->Add(std::move(kept));
            } else {
                gui->Add(std::unique_ptr<GUI::Component>(screen));
            }
        }
        if (focus != nullptr) {
            gui->SetFocus(focus);
        }
    }

    void AfterRemove(ScreenState& state) {
        auto it = made_.find(&state);
        if (it != made_.end()) {
            // Only when the push never finished.
            made_.erase(it);
        }
        GUI::ComponentDisplayer* gui = FindGui();
        if (gui == nullptr || state.Screen == nullptr) {
            return;
        }
        GUI::Component* screen = state.Screen;
        screen->RemoveHandler(GUI::OET_OWNER_DRAW,
                              GUI::OutputHandler::Bind<&GUIGameStateManager::OnOwnerDraw>(this));
        if (GUI::ComponentContainer* parent = screen->Parent()) {
            parent->Delete(screen);
        }
        state.Screen = nullptr;
    }

    static void Discard(GUI::ComponentDisplayer& gui, Made& made) {
        if (made.unparented != nullptr) {
            made.unparented.reset();
        } else if (made.screen != nullptr && made.screen->Parent() == &gui) {
            gui.Delete(made.screen);
        }
    }

    void OnOwnerDraw(const GUI::OutputEvent& event) {
        const auto* record = reinterpret_cast<const GUI::DisplayRecord*>(event.Param1);
        if (record == nullptr || record->Renderer == nullptr) {
            return;
        }
        auto* renderer = dynamic_cast<Renderer*>(record->Renderer);
        if (renderer == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < Base::StateCount(); ++i) {
            auto* state = dynamic_cast<ScreenState*>(Base::StateAt(i));
            if (state != nullptr && state->Screen == event.Raiser) {
                state->Display(*renderer);
                return;
            }
        }
    }

    std::map<ScreenState*, Made> made_;
};

} // namespace NRV::Gamebase
