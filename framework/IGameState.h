#pragma once

// A game state: one screen of the game (title menu, play, editor, options,
// level done). States live on the state manager's stack, are created by
// registered name (StateFactory) and change only through the global events
// "App.ChangeState", "App.PushState", "App.PopState" and "App.PopAnyState".
//
// Flags: BlocksUpdate (default true) keeps the states below from getting
// their elapsed time unless they ask for it with UpdateWhenCovered (default
// true); a Passive state (default false) is skipped when the manager looks
// for the current state.

#include "gui/Events.h"

#include <map>
#include <memory>
#include <string>

namespace NRV::Gamebase {

template <typename Renderer>
class IGameStateManager;

class ICloneAble {
public:
    virtual ~ICloneAble() = default;
    // The name the object was created under ("GSGame"); empty when it was
    // constructed directly.
    const std::string& ClassName() const { return className_; }
    void SetClassName(const std::string& name) { className_ = name; }

private:
    std::string className_;
};

template <typename Renderer>
class IGameState : public ICloneAble {
public:
    using ParameterMap = std::map<std::string, std::string>;

    // A copy with its class name set; the copy shares nothing it must own.
    virtual std::unique_ptr<IGameState> Clone() const = 0;
    virtual void Init() {}
    virtual void Exit() {}
    virtual void Display(Renderer& renderer) = 0;
    virtual void Update(float) {}
    virtual void UpdateFixed() {}
    // Another state was pushed on top.
    virtual void OnCovered() {}
    // The state above was removed; the pop event's parameters, if any.
    virtual void OnUncovered(const ParameterMap&) { OnUncovered(); }
    virtual void OnUncovered() {}
    virtual void OnAppDeactivated() {}
    virtual void OnAppActivated() {}
    // True when the state handled the GUI's event.
    virtual bool ProcessGUIEvent(const GUI::OutputEvent&) { return false; }

    IGameStateManager<Renderer>* Manager() const { return manager_; }
    void SetManager(IGameStateManager<Renderer>* manager) { manager_ = manager; }

    ParameterMap Params;
    bool BlocksUpdate = true;
    bool Passive = false;
    bool UpdateWhenCovered = true;

private:
    IGameStateManager<Renderer>* manager_ = nullptr;
};

} // namespace NRV::Gamebase
