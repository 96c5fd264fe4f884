/*
 * Keeps settings in an ordered map of key to text and funnels every write through SetString, which
 * stores the value first and then tells the handlers. Numeric reads parse the stored text on each
 * call, so a key set with SetString("x", "0x10") reads as an int through GetInt. Handlers sit in a
 * vector in the order they were added, and AddHandler keeps equal ones out of it.
 */
#include "framework/LocalRegistry.h"

#include "support/NumberText.h"

#include <algorithm>

namespace NRV {

void LocalRegistry::SetString(const std::string& key, const std::string& value) {
    // insert_or_assign reports whether the key was new, and that flag alone picks ADDED or
    // CHANGED, so storing an identical value still reports CHANGED; handlers run after the store
    // and read the new value.
    auto [it, added] = values_.insert_or_assign(key, value);
    Notify(added ? ADDED : CHANGED, key);
}

void LocalRegistry::SetInt(const std::string& key, std::int32_t value) {
    SetString(key, std::to_string(value));
}

// A missing key reads as 0, so AddInt("n", 5) on a new key stores "5" and reports ADDED;
// 2147483647 plus 1 stores -2147483648.
void LocalRegistry::AddInt(const std::string& key, std::int32_t delta) {
    // Wraps like the 32-bit value it is rather than overflowing.
    auto sum = std::int32_t(std::uint32_t(GetInt(key)) + std::uint32_t(delta));
    SetString(key, std::to_string(sum));
}

std::string LocalRegistry::GetString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::int32_t LocalRegistry::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : Strings::ParseInt(it->second);
}

double LocalRegistry::GetFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0.0 : Strings::ParseFloat(it->second);
}

void LocalRegistry::Clear() {
    for (const auto& [key, value] : values_) {
        // Handlers are told before the map is emptied, so each can still read the value being
        // removed.
        Notify(REMOVED, key);
    }
    values_.clear();
}

void LocalRegistry::AddHandler(Handler handler) {
    // Because an equal handler is never added twice, a single RemoveHandler is enough to undo it.
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        handlers_.push_back(handler);
    }
}

void LocalRegistry::RemoveHandler(Handler handler) {
    std::erase(handlers_, handler);
}

void LocalRegistry::Notify(int kind, const std::string& key) {
    // A copy: a handler may add or remove handlers while it is told.
    const auto handlers = handlers_;
    for (const Handler& handler : handlers) {
        // A handler that tests false is skipped rather than called.
        if (handler) {
            handler(kind, key);
        }
    }
}

} // namespace NRV
