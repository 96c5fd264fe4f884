#pragma once

// Small file helpers for the plug-in tests: a reader for the screenshots
// the renderer writes, a writer for sound files to play, and the plug-in
// loader.

#include "platform/DynamicLibrary.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace SdlTest {

// The build's plug-in folder; the tests run from their own folder.
inline std::unique_ptr<Platform::DynamicLibrary> LoadPlugin(const std::string& name) {
    return Platform::DynamicLibrary::Load(std::string(TINMARCH_SDL_PLUGIN_DIR) + "/" + name);
}

// Interface object of a loaded plug-in, as the shell takes it.
template <typename Interface>
Interface* InterfaceOf(const Platform::DynamicLibrary& library) {
    Platform::DynamicLibrary::GetInterfaceFunction get = library.GetInterface();
    return get != nullptr ? static_cast<Interface*>(get()) : nullptr;
}

struct Picture {
    int width = 0;
    int height = 0;
    int bits = 0;
    int descriptor = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t At(int x, int y) const { return argb[std::size_t(y) * width + x]; }
    // The colour without alpha.
    std::uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }
};

// Reads an uncompressed 32-bit TGA written top to bottom; an empty picture
// for anything else.
inline Picture ReadTga(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    Picture p;
    if (b.size() < 18 || b[2] != 2 || b[16] != 32) {
        return p;
    }
    p.width = b[12] | (b[13] << 8);
    p.height = b[14] | (b[15] << 8);
    p.bits = b[16];
    p.descriptor = b[17];
    std::size_t offset = 18 + b[0];
    if (b.size() < offset + std::size_t(p.width) * p.height * 4) {
        return Picture{};
    }
    p.argb.resize(std::size_t(p.width) * p.height);
    for (std::size_t i = 0; i < p.argb.size(); ++i) {
        const unsigned char* q = &b[offset + i * 4];
        p.argb[i] = std::uint32_t(q[0]) | (std::uint32_t(q[1]) << 8) | (std::uint32_t(q[2]) << 16) |
                    (std::uint32_t(q[3]) << 24);
    }
    return p;
}

// A mono 16-bit WAV of a sine tone.
inline void WriteWav(const std::string& path, double seconds = 0.1, int rate = 22050) {
    const int samples = int(seconds * rate);
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out += char(v >> (8 * i));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out += char(v);
        out += char(v >> 8);
    };
    auto tag = [&](const char* t) { out.append(t, 4); };
    tag("RIFF");
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(std::uint32_t(samples * 2));
    for (int i = 0; i < samples; ++i) {
        u16(std::uint16_t(std::int16_t(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
    }
    std::ofstream(path, std::ios::binary) << out;
}

// A file that is not a sound of any kind.
inline void WriteGarbage(const std::string& path) {
    std::ofstream(path, std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt garbage that ends too soon";
}

} // namespace SdlTest
