// Fills templates taken from the input with arguments taken from it too:
// the first line is the template, every further line an argument, given as
// text and, read as a number, as a floating-point argument as well.

#include "support/NumberText.h"
#include "support/TextTemplate.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t end = input.find('\n');
    std::string_view pattern = input.substr(0, end);

    NRV::Strings::TextTemplate narrow(pattern);
    NRV::Strings::TextTemplateW wide(std::u16string(pattern.begin(), pattern.end()));
    while (end != std::string_view::npos) {
        std::size_t start = end + 1;
        end = input.find('\n', start);
        std::string_view line =
            input.substr(start, end == std::string_view::npos ? end : end - start);
        narrow.AddArgument(line);
        narrow.AddArgument(NRV::Strings::ParseFloat(line));
        wide.AddArgument(std::u16string(line.begin(), line.end()));
        wide.AddArgument(NRV::Strings::ParseFloat(line));
    }
    std::string result = narrow.Result();
    std::u16string wideResult = wide.Result();
    // Both twins must agree character for character on ASCII input.
    bool ascii = true;
    for (char c : input) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii && std::u16string(result.begin(), result.end()) != wideResult) {
        __builtin_trap();
    }
    return 0;
}
