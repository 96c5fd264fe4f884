#pragma once

// The record carried by the global named-event queue, and the interface of
// its listeners. Every listener receives every event and picks out the ids
// it knows; ids belong to names registered with the queue at run time, the
// names being the contract ("App.ChangeState", "App.ShutDown", ...).

#include <cstdint>
#include <map>
#include <string>

namespace NRV {

struct tGlobalEvent {
    // Id of the event's registered name.
    std::int32_t Type = 0;
    // Integers or object pointers, as each event defines; pointer-sized so
    // that an object pointer fits.
    std::intptr_t Param1 = 0;
    std::intptr_t Param2 = 0;
    std::intptr_t Param3 = 0;
    std::intptr_t Param4 = 0;
    std::string Text;
    // Named parameters, empty unless the poster filled them.
    std::map<std::string, std::string> Params;
};

class IGlobalEventListener {
public:
    virtual ~IGlobalEventListener() = default;
    virtual void ProcessEvent(tGlobalEvent& event) = 0;

    // Set by the queue when the listener is removed while events are being
    // delivered, so that it receives nothing more of that batch.
    bool Removed = false;
};

} // namespace NRV
