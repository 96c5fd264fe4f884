#pragma once

// The one global event queue of the process, reached through Instance().
//
// Re-entrancy is the design concern: listeners may post, send, add and
// remove listeners from inside ProcessEvent. While a batch is delivered,
// additions and removals are deferred to its end, posted events go to the
// next batch, and sent events are delivered at once. Removals made while an
// event is sent outside a batch wait for the send to end, so no listener
// misses it. A listener is never listed twice, however often it is added. Delivery is listener by
// listener: the first listener sees all events of the batch before the
// second sees any. ProcessEvents itself is never called from a listener.

#include "core/IEventQueue.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace NRV {

class EventQueue : public IGlobalEventListener, public IEventQueue {
public:
    // Created on first use: registers "Queue.AddListener" and
    // "Queue.RemoveListener" and becomes its own first listener.
    static EventQueue& Instance();

    EventQueue();
    ~EventQueue() override;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    std::int32_t RegisterEvent(const std::string& name) override;
    void UnregisterEvent(std::int32_t id) override;
    std::int32_t EventId(const std::string& name) override;
    void AddListener(IGlobalEventListener* listener) override;
    void RemoveListener(IGlobalEventListener* listener) override;
    void PostEvent(const std::string& name, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                   std::intptr_t p4) override;
    void PostEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                   std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) override;
    void PostEvent(const std::string& name, const tGlobalEvent& event) override;
    void PostEvent(const tGlobalEvent& event) override;
    void SendEvent(const std::string& name, const tGlobalEvent& event) override;
    void SendEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                   std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) override;
    void SendEvent(const tGlobalEvent& event) override;
    void ProcessEvents() override;

    // Handles "Queue.AddListener" and "Queue.RemoveListener" (Param1 is the
    // listener); ignores everything else.
    void ProcessEvent(tGlobalEvent& event) override;

private:
    tGlobalEvent Build(std::int32_t id, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                       std::intptr_t p4) const;

    std::int32_t nameCount_ = 0;
    std::int32_t addListenerId_ = 0;
    std::int32_t removeListenerId_ = 0;
    std::vector<IGlobalEventListener*> listeners_;
    std::vector<IGlobalEventListener*> pendingAdd_;
    std::set<IGlobalEventListener*> pendingRemove_;
    std::list<tGlobalEvent> current_;
    std::list<tGlobalEvent> next_;
    std::map<std::string, std::int32_t> names_;
    bool processing_ = false;
    bool listenersChanged_ = false;
    // Sends under way; removals wait for the outermost one to finish.
    int sendDepth_ = 0;
};

} // namespace NRV
