#pragma once

// Reading and writing single pixels of every format, for the conversion loops
// and GetPixel. Internal to the image library.
//
// A Sample holds a pixel's colour at its source's own precision (RBITS, GBITS
// and BBITS of the source) and its alpha widened to 8 bits, so that 16-bit
// pixels travel between 16-bit formats without a detour through 8 bits.

#include "Common/Grafik/Palette.h"
#include "Common/Grafik/PixelFormat.h"

#include <array>
#include <cstdint>

namespace NRV::Graphic::Pixels {

struct Sample {
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
    std::uint32_t a;
};

// Widening scales (v x max(to) / max(from), 5 to 6 bits rounded), narrowing
// drops the low bits.
template <int FROM, int TO>
constexpr std::uint32_t Channel(std::uint32_t v) {
    if constexpr (FROM == TO) {
        return v;
    } else if constexpr (FROM == 5 && TO == 6) {
        return (v * 63 + 15) / 31;
    } else if constexpr (FROM < TO) {
        return v * ((1u << TO) - 1) / ((1u << FROM) - 1);
    } else {
        return v >> (FROM - TO);
    }
}

inline std::uint32_t Load16(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8);
}
inline void Store16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The index of pixel x of a line of a paletted format.
inline std::uint32_t PaletteIndex(std::int32_t format, const std::uint8_t* line, int x) {
    switch (format) {
    case IDF_PALETTED4:
        return (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    case IDF_PALETTED2:
        return (line[x >> 2] >> (6 - 2 * (x & 3))) & 0x03;
    case IDF_PALETTED1:
        return (line[x >> 3] >> (7 - (x & 7))) & 0x01;
    default:
        return line[x];
    }
}

inline void SetPaletteIndex(std::int32_t format, std::uint8_t* line, int x, std::uint32_t index) {
    switch (format) {
    case IDF_PALETTED4: {
        int shift = (x & 1) ? 0 : 4;
        line[x >> 1] = static_cast<std::uint8_t>((line[x >> 1] & ~(0x0F << shift)) |
                                                 ((index & 0x0F) << shift));
        break;
    }
    case IDF_PALETTED2: {
        int shift = 6 - 2 * (x & 3);
        line[x >> 2] = static_cast<std::uint8_t>((line[x >> 2] & ~(0x03 << shift)) |
                                                 ((index & 0x03) << shift));
        break;
    }
    case IDF_PALETTED1: {
        int shift = 7 - (x & 7);
        line[x >> 3] = static_cast<std::uint8_t>((line[x >> 3] & ~(0x01 << shift)) |
                                                 ((index & 0x01) << shift));
        break;
    }
    default:
        line[x] = static_cast<std::uint8_t>(index);
        break;
    }
}

// Sources. WIDE marks 24- and 32-bit sources, whose colour stays when a
// transparent pixel is written and which compare the transparent colour at
// 24 bits; PALETTED sources compare at 24 bits except into 16-bit targets.

// The palette of an image as 0xRRGGBB per possible index, black past its end.
struct PaletteTable {
    std::array<std::uint32_t, 256> rgb{};
    explicit PaletteTable(const Palette& palette) {
        for (int i = 0; i < 256; ++i) {
            rgb[static_cast<std::size_t>(i)] = palette.Rgb(i);
        }
    }
};

template <std::int32_t F>
struct Source {
    static constexpr int RBITS = 8, GBITS = 8, BBITS = 8;
    static constexpr bool WIDE = false;
    static constexpr bool PALETTED = true;
    const PaletteTable& table;
    Sample Read(const std::uint8_t* line, int x) const {
        std::uint32_t rgb = table.rgb[PaletteIndex(F, line, x)];
        return {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255};
    }
};

template <>
struct Source<IDF_A1R5G5B5> {
    static constexpr int RBITS = 5, GBITS = 5, BBITS = 5;
    static constexpr bool WIDE = false, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        std::uint32_t v = Load16(line + 2 * x);
        return {(v >> 10) & 31, (v >> 5) & 31, v & 31, (v & 0x8000) ? 255u : 0u};
    }
};

template <>
struct Source<IDF_X1R5G5B5> {
    static constexpr int RBITS = 5, GBITS = 5, BBITS = 5;
    static constexpr bool WIDE = false, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        std::uint32_t v = Load16(line + 2 * x);
        return {(v >> 10) & 31, (v >> 5) & 31, v & 31, 255};
    }
};

template <>
struct Source<IDF_R5G6B5> {
    static constexpr int RBITS = 5, GBITS = 6, BBITS = 5;
    static constexpr bool WIDE = false, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        std::uint32_t v = Load16(line + 2 * x);
        return {(v >> 11) & 31, (v >> 5) & 63, v & 31, 255};
    }
};

template <>
struct Source<IDF_A4R4G4B4> {
    static constexpr int RBITS = 4, GBITS = 4, BBITS = 4;
    static constexpr bool WIDE = false, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        std::uint32_t v = Load16(line + 2 * x);
        return {(v >> 8) & 15, (v >> 4) & 15, v & 15, ((v >> 12) & 15) * 255 / 15};
    }
};

template <>
struct Source<IDF_R8G8B8> {
    static constexpr int RBITS = 8, GBITS = 8, BBITS = 8;
    static constexpr bool WIDE = true, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        const std::uint8_t* p = line + 3 * x;
        return {p[2], p[1], p[0], 255};
    }
};

template <>
struct Source<IDF_X8R8G8B8> {
    static constexpr int RBITS = 8, GBITS = 8, BBITS = 8;
    static constexpr bool WIDE = true, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        const std::uint8_t* p = line + 4 * x;
        return {p[2], p[1], p[0], 255};
    }
};

template <>
struct Source<IDF_A8R8G8B8> {
    static constexpr int RBITS = 8, GBITS = 8, BBITS = 8;
    static constexpr bool WIDE = true, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        const std::uint8_t* p = line + 4 * x;
        return {p[2], p[1], p[0], p[3]};
    }
};

// An alpha-only pixel is white with its alpha.
template <>
struct Source<IDF_A8> {
    static constexpr int RBITS = 8, GBITS = 8, BBITS = 8;
    static constexpr bool WIDE = false, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const { return {255, 255, 255, line[x]}; }
};

// Whether a sample has the transparent colour (0xRRGGBB), compared at the
// source's precision: 5 bits per channel for 16-bit sources, and for paletted
// sources into 16-bit targets; 24 bits otherwise.
template <class S>
bool Matches(const Sample& s, std::uint32_t key, bool into16) {
    std::uint32_t kr = (key >> 16) & 0xFF, kg = (key >> 8) & 0xFF, kb = key & 0xFF;
    if constexpr (S::RBITS == 8) {
        if (S::PALETTED && into16) {
            return (s.r >> 3) == (kr >> 3) && (s.g >> 3) == (kg >> 3) && (s.b >> 3) == (kb >> 3);
        }
        return s.r == kr && s.g == kg && s.b == kb;
    } else {
        return Channel<S::RBITS, 5>(s.r) == (kr >> 3) && Channel<S::GBITS, 5>(s.g) == (kg >> 3) &&
               Channel<S::BBITS, 5>(s.b) == (kb >> 3);
    }
}

// Targets. ALPHA marks targets with an alpha channel; SIXTEEN the 16-bit
// targets, which compare paletted colours at 5 bits.

template <std::int32_t F>
struct Target;

template <>
struct Target<IDF_A1R5G5B5> {
    static constexpr bool ALPHA = true, SIXTEEN = true;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint32_t v = ((s.a >> 7) << 15) | (Channel<S::RBITS, 5>(s.r) << 10) |
                          (Channel<S::GBITS, 5>(s.g) << 5) | Channel<S::BBITS, 5>(s.b);
        Store16(line + 2 * x, v);
    }
};

template <>
struct Target<IDF_X1R5G5B5> {
    static constexpr bool ALPHA = false, SIXTEEN = true;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint32_t v = (Channel<S::RBITS, 5>(s.r) << 10) | (Channel<S::GBITS, 5>(s.g) << 5) |
                          Channel<S::BBITS, 5>(s.b);
        Store16(line + 2 * x, v);
    }
};

template <>
struct Target<IDF_R5G6B5> {
    static constexpr bool ALPHA = false, SIXTEEN = true;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint32_t v = (Channel<S::RBITS, 5>(s.r) << 11) | (Channel<S::GBITS, 6>(s.g) << 5) |
                          Channel<S::BBITS, 5>(s.b);
        Store16(line + 2 * x, v);
    }
};

template <>
struct Target<IDF_A4R4G4B4> {
    static constexpr bool ALPHA = true, SIXTEEN = true;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint32_t v = ((s.a >> 4) << 12) | (Channel<S::RBITS, 4>(s.r) << 8) |
                          (Channel<S::GBITS, 4>(s.g) << 4) | Channel<S::BBITS, 4>(s.b);
        Store16(line + 2 * x, v);
    }
};

template <>
struct Target<IDF_R8G8B8> {
    static constexpr bool ALPHA = false, SIXTEEN = false;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint8_t* p = line + 3 * x;
        p[0] = static_cast<std::uint8_t>(Channel<S::BBITS, 8>(s.b));
        p[1] = static_cast<std::uint8_t>(Channel<S::GBITS, 8>(s.g));
        p[2] = static_cast<std::uint8_t>(Channel<S::RBITS, 8>(s.r));
    }
};

template <>
struct Target<IDF_X8R8G8B8> {
    static constexpr bool ALPHA = false, SIXTEEN = false;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint8_t* p = line + 4 * x;
        p[0] = static_cast<std::uint8_t>(Channel<S::BBITS, 8>(s.b));
        p[1] = static_cast<std::uint8_t>(Channel<S::GBITS, 8>(s.g));
        p[2] = static_cast<std::uint8_t>(Channel<S::RBITS, 8>(s.r));
        p[3] = 0;
    }
};

template <>
struct Target<IDF_A8R8G8B8> {
    static constexpr bool ALPHA = true, SIXTEEN = false;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint8_t* p = line + 4 * x;
        p[0] = static_cast<std::uint8_t>(Channel<S::BBITS, 8>(s.b));
        p[1] = static_cast<std::uint8_t>(Channel<S::GBITS, 8>(s.g));
        p[2] = static_cast<std::uint8_t>(Channel<S::RBITS, 8>(s.r));
        p[3] = static_cast<std::uint8_t>(s.a);
    }
};

template <>
struct Target<IDF_A8> {
    static constexpr bool ALPHA = true, SIXTEEN = false;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        line[x] = static_cast<std::uint8_t>(s.a);
    }
};

// Whether ConvertInto has a loop for the pair (same-format copies aside).
bool HasConversion(std::int32_t from, std::int32_t to);

// The sample as 8-bit ARGB.
template <class S>
std::uint32_t ToArgb(const Sample& s) {
    return (s.a << 24) | (Channel<S::RBITS, 8>(s.r) << 16) | (Channel<S::GBITS, 8>(s.g) << 8) |
           Channel<S::BBITS, 8>(s.b);
}

} // namespace NRV::Graphic::Pixels
