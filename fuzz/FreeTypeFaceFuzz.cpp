// Font files from outside: any bytes give no face or a face whose every
// character of code page 1252 measures, renders and kerns within the
// face's glyph limit, with a picture exactly as large as its box.

#include "platform/CodePage1252.h"
#include "platform/FreeTypeFace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

void Check(const Platform::FreeTypeFace& face) {
    const int limit = face.MaxGlyphSide();
    char32_t previous = 0;
    for (int byte = 0x20; byte < 0x100; ++byte) {
        const char32_t codePoint = Platform::Cp1252ToCodePoint(static_cast<unsigned char>(byte));
        Platform::FreeTypeFace::GlyphPicture picture;
        if (face.Render(codePoint, picture)) {
            const auto& box = picture.box;
            if (box.width < 0 || box.height < 0 || box.width > limit || box.height > limit ||
                picture.coverage.size() != std::size_t(box.width) * std::size_t(box.height)) {
                __builtin_trap();
            }
        }
        const int kerning = face.Kerning(previous, codePoint);
        if (kerning < -limit || kerning > limit) {
            __builtin_trap();
        }
        previous = codePoint;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<char>>(data, data + size);
    // A small size and the game's largest, in both hintings.
    for (int pixelSize : {12, 40}) {
        const auto hinting = pixelSize == 12 ? Platform::FreeTypeFace::Hinting::Light
                                             : Platform::FreeTypeFace::Hinting::Normal;
        if (auto face = Platform::FreeTypeFace::Open(bytes, pixelSize, hinting)) {
            Check(*face);
        }
    }
    return 0;
}
