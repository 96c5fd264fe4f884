// UTF-8 from outside (typed text, the clipboard) into code page 1252: any
// bytes give a text no longer than the input that survives the way back.

#include "platform/CodePage1252.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text = Platform::Utf8ToCp1252(input);
    if (text.size() > size) {
        __builtin_trap();
    }
    if (Platform::Utf8ToCp1252(Platform::Cp1252ToUtf8(text)) != text) {
        __builtin_trap();
    }
    return 0;
}
