#pragma once

// The stack of game states, bottom first; the last one is on top. The
// current state is the topmost one that is not Passive. The manager owns its
// states: a popped state gets Exit and is destroyed.
//
// Manager-event handlers hear of every push and removal: kind 1 before a
// push, 2 after it (and after the state's Init), 3 before a removal, 4
// after it (after Exit, before the state is destroyed). The GUI binding of
// the states is one such handler.
//
// The shell hands the global events "App.ChangeState", "App.PushState",
// "App.PopState" and "App.PopAnyState" to the Handle operations. A state
// text is a registered name, optionally followed by parameters:
// "GSOptions( Game=1 )".

#include "core/Delegate.h"
#include "core/EventListener.h"
#include "core/EventQueue.h"
#include "framework/IGameState.h"
#include "framework/StateFactory.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace NRV::Gamebase {

enum ManagerEventKind : int {
    MANAGER_BEFORE_PUSH = 1,
    MANAGER_AFTER_PUSH = 2,
    MANAGER_BEFORE_REMOVE = 3,
    MANAGER_AFTER_REMOVE = 4,
};

template <typename Renderer>
class IGameStateManager : public EventListener<GUI::OutputEvent> {
public:
    using State = IGameState<Renderer>;
    using ParameterMap = typename State::ParameterMap;
    // kind, state
    using Handler = Delegate<void(int, State*)>;

    IGameStateManager() {
        EventQueue& queue = EventQueue::Instance();
        initializedId_ = queue.RegisterEvent("App.StateInitialized");
        exitedId_ = queue.RegisterEvent("App.StateExited");
        pushedId_ = queue.RegisterEvent("App.StatePushedOnStack");
        removedId_ = queue.RegisterEvent("App.StateRemovedFromStack");
        paramId_ = queue.RegisterEvent("App.SendStateParam");
    }

    ~IGameStateManager() override {
        while (!states_.empty()) {
            PopAnyStateByEvent({});
        }
        EventQueue& queue = EventQueue::Instance();
        for (std::int32_t id : {initializedId_, exitedId_, pushedId_, removedId_, paramId_}) {
            queue.UnregisterEvent(id);
        }
    }

    IGameStateManager(const IGameStateManager&) = delete;
    IGameStateManager& operator=(const IGameStateManager&) = delete;

    void PushState(std::unique_ptr<State> state) {
        if (state == nullptr) {
            return;
        }
        State* pushed = state.get();
        CallHandlers(MANAGER_BEFORE_PUSH, pushed);
        // A change replaces the top: the state below is neither covered nor
        // uncovered by it.
        State* current = CurrentState();
        if (current != nullptr && nesting_ == 0) {
            current->OnCovered();
        }
        states_.push_back(std::move(state));
        pushed->SetManager(this);
        pushed->Init();
        CallHandlers(MANAGER_AFTER_PUSH, pushed);
        EventQueue::Instance().PostEvent("App.StateInitialized", pushed->ClassName(), 0, 0, 0, 0);
    }

    void PopState() {
        State* state = CurrentState();
        if (state == nullptr) {
            state = TopState();
        }
        if (state == nullptr) {
            return;
        }
        Remove(state);
        if (nesting_ == 0) {
            if (State* current = CurrentState()) {
                current->OnUncovered();
            }
        }
    }

    void ChangeState(std::unique_ptr<State> state) {
        ++nesting_;
        PopState();
        PushState(std::move(state));
        --nesting_;
    }

    void PopAll() {
        while (!states_.empty()) {
            PopState();
        }
    }

    void PopStateByEvent(const ParameterMap& parameters) {
        State* state = nullptr;
        if (!FindNamedState(parameters, state)) {
            return;
        }
        if (state == nullptr) {
            state = CurrentState() != nullptr ? CurrentState() : TopState();
        }
        if (state == nullptr) {
            return;
        }
        Remove(state);
        if (nesting_ == 0) {
            if (State* current = CurrentState()) {
                current->OnUncovered(parameters);
            }
        }
    }

    void PopAnyStateByEvent(const ParameterMap& parameters) {
        State* state = nullptr;
        if (!FindNamedState(parameters, state)) {
            return;
        }
        if (state == nullptr) {
            state = TopState();
        }
        if (state == nullptr) {
            return;
        }
        Remove(state);
        if (State* current = CurrentState()) {
            current->OnUncovered();
        }
    }

    // "App.ChangeState" and "App.PushState". Param1, when not 0, hands over
    // a state the poster created with new: the manager takes ownership.
    void HandleChangeEvent(const tGlobalEvent& event) { HandleStateEvent(event, false); }
    void HandlePushEvent(const tGlobalEvent& event) { HandleStateEvent(event, true); }

    void UpdateFixed() {
        if (State* current = CurrentState()) {
            current->UpdateFixed();
        }
    }

    void Update(float elapsed) {
        bool blocked = false;
        for (std::size_t i = states_.size(); i-- > 0;) {
            State* state = states_[i].get();
            bool full = !blocked || state->Passive || state->UpdateWhenCovered;
            state->Update(full ? elapsed : 0.0f);
            if (state->BlocksUpdate) {
                blocked = true;
            }
        }
    }

    void OnAppActivated() {
        for (std::size_t i = states_.size(); i-- > 0;) {
            states_[i]->OnAppActivated();
        }
    }

    void OnAppDeactivated() {
        for (std::size_t i = states_.size(); i-- > 0;) {
            states_[i]->OnAppDeactivated();
        }
    }

    // Passes the GUI's event to the current state; always handled.
    bool ProcessEvent(const GUI::OutputEvent& event) override {
        if (State* current = CurrentState()) {
            current->ProcessGUIEvent(event);
        }
        return true;
    }

    void AddHandler(Handler handler) {
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
            handlers_.push_back(handler);
        }
    }
    void RemoveHandler(Handler handler) { std::erase(handlers_, handler); }

    // The topmost state that is not passive, or null.
    State* CurrentState() const {
        for (std::size_t i = states_.size(); i-- > 0;) {
            if (!states_[i]->Passive) {
                return states_[i].get();
            }
        }
        return nullptr;
    }
    State* TopState() const { return states_.empty() ? nullptr : states_.back().get(); }
    std::size_t StateCount() const { return states_.size(); }
    State* StateAt(std::size_t index) const { return states_.at(index).get(); }

    // Splits "Name( a=1, b=2 )" into the name and its parameters, added to
    // (and replacing keys of) parameters.
    static std::string ParseStateText(const std::string& text, ParameterMap& parameters) {
        std::size_t open = text.find('(');
        if (open == std::string::npos) {
            return text;
        }
        std::size_t close = text.find(')', open);
        if (close != std::string::npos) {
            std::string list = text.substr(open + 1, close - open - 1);
            std::size_t start = 0;
            while (start <= list.size()) {
                std::size_t comma = list.find(',', start);
                std::string piece = Trim(list.substr(start, comma - start));
                std::size_t equals = piece.find('=');
                if (equals != std::string::npos) {
                    parameters[piece.substr(0, equals)] = piece.substr(equals + 1);
                }
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        }
        return text.substr(0, open);
    }

private:
    static std::string Trim(const std::string& text) {
        std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) {
            return {};
        }
        std::size_t last = text.find_last_not_of(' ');
        return text.substr(first, last - first + 1);
    }

    void CallHandlers(int kind, State* state) {
        const auto handlers = handlers_;
        for (const Handler& handler : handlers) {
            if (handler) {
                handler(kind, state);
            }
        }
    }

    void Remove(State* state) {
        CallHandlers(MANAGER_BEFORE_REMOVE, state);
        auto it = std::find_if(states_.begin(), states_.end(),
                               [state](const auto& owned) { return owned.get() == state; });
        std::unique_ptr<State> removed = std::move(*it);
        states_.erase(it);
        removed->Exit();
        EventQueue::Instance().PostEvent("App.StateExited", removed->ClassName(), 0, 0, 0, 0);
        CallHandlers(MANAGER_AFTER_REMOVE, removed.get());
    }

    // A "State" parameter names a state by its address, hexadecimal after
    // "0x" or "#", decimal otherwise. False when it names none on the stack:
    // the event is then ignored.
    bool FindNamedState(const ParameterMap& parameters, State*& state) const {
        auto it = parameters.find("State");
        if (it == parameters.end()) {
            return true;
        }
        const char* text = it->second.c_str();
        int base = 10;
        if (text[0] == '#') {
            base = 16;
            ++text;
        } else if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            text += 2;
        }
        auto address = std::uintptr_t(std::strtoull(text, nullptr, base));
        for (const auto& owned : states_) {
            if (std::uintptr_t(owned.get()) == address) {
                state = owned.get();
                return true;
            }
        }
        DebugPrint("GameStateManager: State %s is not on the stack", it->second.c_str());
        return false;
    }

    void HandleStateEvent(const tGlobalEvent& event, bool push) {
        std::unique_ptr<State> state;
        if (event.Param1 != 0) {
            state.reset(reinterpret_cast<State*>(event.Param1));
            if (push) {
                for (const auto& [key, value] : event.Params) {
                    state->Params.emplace(key, value);
                }
            } else {
                state->Params = event.Params;
            }
        } else if (!event.Text.empty()) {
            ParameterMap parameters = event.Params;
            std::string name = ParseStateText(event.Text, parameters);
            state = StateFactory<Renderer>::Instance().Create(name);
            if (state == nullptr) {
                if (push) {
                    Warning("XFrameApp: Trying to push unregistered state %s", name.c_str());
                } else {
                    Warning("XFrameApp: Trying to change to unregistered state %s",
                            event.Text.c_str());
                }
                return;
            }
            state->Params = parameters;
        } else {
            return;
        }
        if (push) {
            PushState(std::move(state));
        } else {
            ChangeState(std::move(state));
        }
    }

    std::vector<std::unique_ptr<State>> states_;
    std::vector<Handler> handlers_;
    int nesting_ = 0;
    std::int32_t initializedId_ = -1;
    std::int32_t exitedId_ = -1;
    std::int32_t pushedId_ = -1;
    std::int32_t removedId_ = -1;
    std::int32_t paramId_ = -1;
};

} // namespace NRV::Gamebase
