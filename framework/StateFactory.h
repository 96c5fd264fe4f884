#pragma once

// The process-wide map from state name to creation function. Each game
// state registers itself during static initialisation ("GSMenu", "GSGame",
// ...), so any code can change screens by name.

#include "framework/IGameState.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace NRV::Gamebase {

template <typename Renderer>
class StateFactory {
public:
    using State = IGameState<Renderer>;
    using CreateFunction = std::function<std::unique_ptr<State>()>;

    static StateFactory& Instance() {
        static StateFactory factory;
        return factory;
    }

    // False when the name is taken and overwrite is false.
    bool Register(const std::string& name, CreateFunction create, bool overwrite) {
        if (!overwrite && creators_.contains(name)) {
            return false;
        }
        creators_[name] = std::move(create);
        return true;
    }

    // A new state with its class name set, or null for an unknown name.
    std::unique_ptr<State> Create(const std::string& name) const {
        auto it = creators_.find(name);
        if (it == creators_.end() || !it->second) {
            return nullptr;
        }
        std::unique_ptr<State> state = it->second();
        if (state != nullptr) {
            state->SetClassName(name);
        }
        return state;
    }

    bool IsRegistered(const std::string& name) const { return creators_.contains(name); }

private:
    std::map<std::string, CreateFunction> creators_;
};

// Registers T under a name at static initialisation:
//     static StateRegistration<XRenderer, CGSGame> registration("GSGame");
template <typename Renderer, typename T>
struct StateRegistration {
    explicit StateRegistration(const std::string& name) {
        StateFactory<Renderer>::Instance().Register(
            name, [] { return std::make_unique<T>(); }, true);
    }
};

} // namespace NRV::Gamebase
