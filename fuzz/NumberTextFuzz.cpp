// Reads the input as a number in every way settings and templates do, as
// narrow text and as 16-bit text (two bytes per character).

#include "support/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view narrow(reinterpret_cast<const char*>(data), size);
    volatile std::int32_t i = NRV::Strings::ParseInt(narrow);
    volatile double d = NRV::Strings::ParseFloat(narrow);

    std::u16string wide(size / 2, u'\0');
    if (!wide.empty()) {
        std::memcpy(wide.data(), data, wide.size() * 2);
    }
    i = NRV::Strings::ParseInt(wide);
    d = NRV::Strings::ParseFloat(wide);
    (void)i;
    (void)d;
    return 0;
}
