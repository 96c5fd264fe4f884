#pragma once

// The window message handler chain (see ISubclassManager.h).
//
// The default window procedure is given at construction, so the shell passes
// the platform's and tests can pass their own; a null procedure answers
// every message it would get with 0.
//
// Errors in the chain's bookkeeping (a CallNext outside a running handler, or
// from a handler that is no longer in the chain) are written through
// NRV::Error and the message is answered with 0.

#include "support/ISubclassManager.h"

#include <string>
#include <vector>

namespace NRV {

class SubclassManager : public ISubclassManager {
public:
    explicit SubclassManager(Platform::WindowProcedure defaultProcedure);

    // An empty delegate cannot be called: it is refused with false and a
    // debug message.
    bool AddHandler(const std::string& name, WindowMessageHandler handler) override;
    bool RemoveHandler(const std::string& name) override;
    bool IsEmpty() const override;
    Platform::LResult CallFirst(Platform::WindowHandle window, std::uint32_t message,
                                Platform::WParam wParam, Platform::LParam lParam) override;
    Platform::LResult CallNext(Platform::WindowHandle window, std::uint32_t message,
                               Platform::WParam wParam, Platform::LParam lParam) override;

    // The handler names in calling order.
    std::vector<std::string> HandlerNames() const;
    // How many chains are running (0 outside any message).
    std::size_t RunningChains() const { return current_.size(); }

private:
    struct Record {
        std::string name;
        WindowMessageHandler handler;
    };

    Platform::LResult CallDefault(Platform::WindowHandle window, std::uint32_t message,
                                  Platform::WParam wParam, Platform::LParam lParam) const;
    void RemovePending();

    Platform::WindowProcedure defaultProcedure_;
    std::vector<Record> handlers_;
    // The name of the handler running at each nesting level.
    std::vector<std::string> current_;
    std::vector<std::string> pendingRemovals_;
    // Handler calls in progress.
    std::int32_t depth_ = 0;
};

} // namespace NRV
