// Input scripts from outside (files given with --script): any bytes parse
// without harm, and every event that comes out is written back as a line
// that parses to the same event.

#include "platform/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const Platform::ScriptEvent& event : Platform::InputScript::Parse(input)) {
        auto again = Platform::InputScript::Parse(Platform::InputScript::Format(event));
        if (again.size() != 1 || !(again[0] == event)) {
            __builtin_trap();
        }
    }
    return 0;
}
