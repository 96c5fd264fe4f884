#pragma once

// The chain of named handlers the main window's messages pass through. The
// window procedure hands each message to CallFirst; the handler added last
// sees it first and either answers it or hands it on with CallNext, and the
// end of the chain is the system's default window procedure. A module can so
// watch or swallow the window's messages without replacing its procedure.
//
// The chain does not own the objects behind its handlers: whoever adds a
// handler removes it again before its object dies. Only the thread that owns
// the main window calls the chain. Registered as service "SubclassManager".

#include "core/Delegate.h"
#include "core/Service.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>

namespace NRV {

using WindowMessageHandler = Delegate<Platform::LResult(Platform::WindowHandle, std::uint32_t,
                                                        Platform::WParam, Platform::LParam)>;

class ISubclassManager : public Service::Service {
public:
    // A handler under a name already in the chain replaces that one's
    // delegate and keeps its place; a new name goes to the front, so it runs
    // before every handler added earlier.
    virtual bool AddHandler(const std::string& name, WindowMessageHandler handler) = 0;
    // Names are compared byte by byte, case-sensitive; an unknown name is
    // ignored. While a message is being handled the handler stays in the
    // chain until the outermost call has returned, so a running chain never
    // loses a record under it.
    virtual bool RemoveHandler(const std::string& name) = 0;
    virtual bool IsEmpty() const = 0;
    // Runs the chain for one message; called by the window procedure.
    virtual Platform::LResult CallFirst(Platform::WindowHandle window, std::uint32_t message,
                                        Platform::WParam wParam, Platform::LParam lParam) = 0;
    // Called by a running handler to hand the message to the handler after
    // it (the default window procedure after the last one).
    virtual Platform::LResult CallNext(Platform::WindowHandle window, std::uint32_t message,
                                       Platform::WParam wParam, Platform::LParam lParam) = 0;
};

} // namespace NRV
