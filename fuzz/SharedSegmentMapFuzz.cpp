// The kernel's list of mappings as text: any bytes give no segment or one
// that holds the address asked about.

#include "platform/SharedSegmentMap.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view maps(reinterpret_cast<const char*>(data), size);
    for (std::uintptr_t address : {std::uintptr_t(0x7f08), std::uintptr_t(0x7f0000000000)}) {
        const auto segment = Platform::SharedSegmentMap::Find(maps, address);
        if (segment && (address < segment->start || address >= segment->end || segment->id < 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
