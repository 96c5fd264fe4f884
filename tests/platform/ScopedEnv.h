#pragma once

// Environment variables in tests: a variable's value as an optional (unset:
// none), and a guard that puts a variable back as it was when the guard was
// made, so a test may change it freely.

#include <cstdlib>
#include <optional>
#include <string>

namespace PlatformTest {

inline std::optional<std::string> EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

inline void SetEnvValue(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

class ScopedEnv {
public:
    // Keeps the variable's value to put back.
    explicit ScopedEnv(const char* name) : name_(name), old_(EnvValue(name)) {}
    // And sets it for now (null: unsets it).
    ScopedEnv(const char* name, const char* value) : ScopedEnv(name) {
        SetEnvValue(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ~ScopedEnv() { SetEnvValue(name_, old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace PlatformTest
