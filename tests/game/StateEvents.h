#pragma once

// The state changes, pushes and pops a game state posts, recorded as
// "<event name> <text>" ("App.ChangeState GSDone"), or the name alone for
// an event without text ("App.PopState"), in the order the frame loop would
// deliver them. Registers the three events with the global queue for its
// lifetime.

#include "core/EventQueue.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TM::Testing {

class StateEvents : public NRV::IGlobalEventListener {
public:
    StateEvents() {
        NRV::EventQueue& queue = NRV::EventQueue::Instance();
        for (const char* name : {"App.ChangeState", "App.PushState", "App.PopState"}) {
            ids_[queue.RegisterEvent(name)] = name;
        }
        queue.AddListener(this);
    }
    ~StateEvents() override {
        NRV::EventQueue& queue = NRV::EventQueue::Instance();
        queue.RemoveListener(this);
        queue.ProcessEvents();
        for (const auto& [id, name] : ids_) {
            queue.UnregisterEvent(id);
        }
    }
    void ProcessEvent(NRV::tGlobalEvent& event) override {
        auto it = ids_.find(event.Type);
        if (it != ids_.end()) {
            seen.push_back(event.Text.empty() ? it->second : it->second + " " + event.Text);
        }
    }
    std::vector<std::string> Delivered() {
        NRV::EventQueue::Instance().ProcessEvents();
        return std::exchange(seen, {});
    }

    std::vector<std::string> seen;

private:
    std::map<std::int32_t, std::string> ids_;
};

} // namespace TM::Testing
