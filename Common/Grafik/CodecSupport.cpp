/*
 * Implements the size limit each loader checks before it allocates a picture, and the suffix test
 * that ignores case. The formats use that test to recognise file names.
 */
#include "Common/Grafik/CodecSupport.h"

#include "Common/Grafik/PixelFormat.h"
#include "platform/DebugOutput.h"

#include <cctype>

namespace NRV::Graphic::Codec {

bool AcceptableSize(const char* who, std::int64_t width, std::int64_t height, std::int32_t format) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE ||
        MinBytesPerLine(format, width) * height > MAX_IMAGE_BYTES) {
        DebugPrint("%s Image size %lld x %lld not supported", who, static_cast<long long>(width),
                   static_cast<long long>(height));
        return false;
    }
    return true;
}

bool EndsWithNoCase(const std::string& name, const char* suffix) {
    std::size_t length = std::strlen(suffix);
    if (name.size() < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes go through unsigned char because toupper of a negative char is undefined.
        unsigned char a = static_cast<unsigned char>(name[name.size() - length + i]);
        unsigned char b = static_cast<unsigned char>(suffix[i]);
        if (std::toupper(a) != std::toupper(b)) {
            return false;
        }
    }
    return true;
}

} // namespace NRV::Graphic::Codec
