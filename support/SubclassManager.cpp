/*
 * Keeps the window's handler chain as a vector ordered front to back. A stack, current_, names the
 * running handler for each nested CallFirst, and depth_ counts the handler calls in progress.
 * CallFirst starts at the front record. CallNext finds the running handler by name and moves that
 * stack entry to its successor, and after the last record the default procedure closes the chain.
 * Removals requested while depth_ is nonzero are queued in pendingRemovals_ and replayed by
 * RemovePending.
 */
#include "support/SubclassManager.h"

#include "platform/DebugOutput.h"

#include <algorithm>
#include <utility>

namespace NRV {

SubclassManager::SubclassManager(Platform::WindowProcedure defaultProcedure)
    : defaultProcedure_(defaultProcedure) {}

bool SubclassManager::AddHandler(const std::string& name, WindowMessageHandler handler) {
    // An empty delegate is refused, since the chain would later call it.
    if (!handler) {
        DebugPrint("SubclassManager::AddHandler Empty handler for %s", name.c_str());
        return false;
    }
    for (Record& record : handlers_) {
        if (record.name == name) {
            record.handler = handler;
            return true;
        }
    }
    // Inserting at the front shifts every record and invalidates references into the vector.
    handlers_.insert(handlers_.begin(), Record{name, handler});
    return true;
}

bool SubclassManager::RemoveHandler(const std::string& name) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const Record& record) { return record.name == name; });
    if (it == handlers_.end()) {
        // An unknown name still counts as success.
        return true;
    }
    if (depth_ < 1) {
        handlers_.erase(it);
    } else {
        // The queue holds names, not records, so a handler added again under the same name before
        // the replay is removed by it as well.
        pendingRemovals_.push_back(name);
    }
    return true;
}

bool SubclassManager::IsEmpty() const {
    return handlers_.empty();
}

Platform::LResult SubclassManager::CallFirst(Platform::WindowHandle window, std::uint32_t message,
                                             Platform::WParam wParam, Platform::LParam lParam) {
    if (handlers_.empty()) {
        return CallDefault(window, message, wParam, lParam);
    }
    // The stack height on entry, compared after the call to catch a handler that left current_
    // unbalanced.
    std::size_t level = current_.size();
    // A copy, because the handler may add handlers and so move the records.
    Record first = handlers_.front();
    current_.push_back(first.name);
    ++depth_;
    Platform::LResult result = first.handler(window, message, wParam, lParam);
    --depth_;
    current_.pop_back();

    RemovePending();

    if (current_.size() != level) {
        Error("SubclassManager: Handler list size corrupted!");
        current_.resize(level);
        return 0;
    }
    return result;
}

Platform::LResult SubclassManager::CallNext(Platform::WindowHandle window, std::uint32_t message,
                                            Platform::WParam wParam, Platform::LParam lParam) {
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (current_.empty()) {
            Error("SubclassManager: Ran out of current handlers! This should never happen!");
            return 0;
        }
        // The running handler is found by name: with handlers A, B, C, a call from B runs C, and a
        // call from C runs the default procedure.
        if (handlers_[i].name != current_.back()) {
            continue;
        }
        if (i + 1 == handlers_.size()) {
            return CallDefault(window, message, wParam, lParam);
        }
        Record next = handlers_[i + 1];
        // The entry now names the successor, so a CallNext from inside it moves one step further.
        current_.back() = next.name;
        ++depth_;
        Platform::LResult result = next.handler(window, message, wParam, lParam);
        --depth_;
        // The queue is replayed only once no handler is running any more.
        if (depth_ == 0) {
            RemovePending();
        }
        return result;
    }
    Error("SubclassManager: Callnext - List is empty! This should never happen!");
    return 0;
}

std::vector<std::string> SubclassManager::HandlerNames() const {
    std::vector<std::string> names;
    names.reserve(handlers_.size());
    for (const Record& record : handlers_) {
        names.push_back(record.name);
    }
    return names;
}

Platform::LResult SubclassManager::CallDefault(Platform::WindowHandle window, std::uint32_t message,
                                               Platform::WParam wParam,
                                               Platform::LParam lParam) const {
    // Without a default procedure the chain ends with 0.
    return defaultProcedure_ != nullptr ? defaultProcedure_(window, message, wParam, lParam) : 0;
}

void SubclassManager::RemovePending() {
    // While an outer chain still runs, RemoveHandler queues the names again,
    // so they are erased only once the outermost call has returned.
    std::vector<std::string> names = std::move(pendingRemovals_);
    // The moved-from vector's state is unspecified, so it is cleared before RemoveHandler may
    // queue names into it again.
    pendingRemovals_.clear();
    for (const std::string& name : names) {
        RemoveHandler(name);
    }
}

} // namespace NRV
