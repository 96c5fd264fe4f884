#pragma once

// The global named-event queue, also registered as the service
// "GlobalQueue". Posted events wait until ProcessEvents (once per frame);
// sent events are delivered at once. Posting and sending under a name that
// is not registered drops the event.

#include "core/GlobalEvent.h"
#include "core/Service.h"

#include <cstdint>
#include <string>

namespace NRV {

class IEventQueue : public Service::Service {
public:
    // The name's id; the same id for a name registered twice. Ids start at
    // 1 and are never handed out twice.
    virtual std::int32_t RegisterEvent(const std::string& name) = 0;
    virtual void UnregisterEvent(std::int32_t id) = 0;
    // -1 when not registered.
    virtual std::int32_t EventId(const std::string& name) = 0;
    // Listeners are used, not owned: whoever adds one removes it before
    // destroying it.
    virtual void AddListener(IGlobalEventListener* listener) = 0;
    virtual void RemoveListener(IGlobalEventListener* listener) = 0;
    virtual void PostEvent(const std::string& name, std::intptr_t p1, std::intptr_t p2,
                           std::intptr_t p3, std::intptr_t p4) = 0;
    virtual void PostEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                           std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) = 0;
    virtual void PostEvent(const std::string& name, const tGlobalEvent& event) = 0;
    virtual void PostEvent(const tGlobalEvent& event) = 0;
    virtual void SendEvent(const std::string& name, const tGlobalEvent& event) = 0;
    virtual void SendEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                           std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) = 0;
    virtual void SendEvent(const tGlobalEvent& event) = 0;
    virtual void ProcessEvents() = 0;
};

} // namespace NRV
