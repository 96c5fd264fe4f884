#pragma once

// The program's store of named settings: keys to text values, with change
// notification. The application shell's Framework is itself a LocalRegistry
// and registers it as the service "GlobalRegistry"; the options screen, the
// console, GUI documents and the debug viewer change settings through it.
//
// Keys are case-sensitive. Missing keys read as "" or 0. Numbers are read as
// NRV::Strings::ParseInt and ParseFloat read them (hexadecimal after "0x" or
// "#", decimal otherwise). Handlers are called synchronously, in the order
// they were added, inside the operation that changed the value; they are
// used, not owned, and removed by their owner before it dies.

#include "core/Delegate.h"
#include "core/Service.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace NRV {

class LocalRegistry : public Service::Service {
public:
    enum ChangeKind : int {
        ADDED = 0,
        CHANGED = 1,
        REMOVED = 2,
    };
    // kind, key
    using Handler = Delegate<void(int, const std::string&)>;

    // Stores the value; handlers hear CHANGED when the key existed (even with
    // the same value), else ADDED.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, std::int32_t value);
    // Adds delta to the key's number and stores the sum.
    void AddInt(const std::string& key, std::int32_t delta);

    std::string GetString(const std::string& key) const;
    std::int32_t GetInt(const std::string& key) const;
    double GetFloat(const std::string& key) const;

    // Tells the handlers REMOVED for every key in order, then forgets all.
    void Clear();

    void AddHandler(Handler handler);
    void RemoveHandler(Handler handler);

    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    void Notify(int kind, const std::string& key);

    std::map<std::string, std::string> values_;
    std::vector<Handler> handlers_;
};

} // namespace NRV
