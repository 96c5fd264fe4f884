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

// A 16-bit pixel of alpha (A bits, 0 for none), red, green and blue from
// the top bit down; alpha is widened to 8 bits.
template <int R, int G, int B, int A>
struct Source16 {
    static constexpr int RBITS = R, GBITS = G, BBITS = B;
    static constexpr bool WIDE = false, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        std::uint32_t v = Load16(line + 2 * x);
        std::uint32_t alpha = 255;
        if constexpr (A > 0) {
            alpha = ((v >> (16 - A)) & ((1u << A) - 1)) * 255 / ((1u << A) - 1);
        }
        return {(v >> (G + B)) & ((1u << R) - 1), (v >> B) & ((1u << G) - 1), v & ((1u << B) - 1),
                alpha};
    }
};

// Blue, green and red bytes, then an ignored or alpha byte when BYTES is 4.
template <int BYTES, bool WITH_ALPHA>
struct Source8 {
    static constexpr int RBITS = 8, GBITS = 8, BBITS = 8;
    static constexpr bool WIDE = true, PALETTED = false;
    Sample Read(const std::uint8_t* line, int x) const {
        const std::uint8_t* p = line + BYTES * x;
        return {p[2], p[1], p[0], WITH_ALPHA ? std::uint32_t{p[3]} : 255u};
    }
};

template <>
struct Source<IDF_A1R5G5B5> : Source16<5, 5, 5, 1> {};
template <>
struct Source<IDF_X1R5G5B5> : Source16<5, 5, 5, 0> {};
template <>
struct Source<IDF_R5G6B5> : Source16<5, 6, 5, 0> {};
template <>
struct Source<IDF_A4R4G4B4> : Source16<4, 4, 4, 4> {};
template <>
struct Source<IDF_R8G8B8> : Source8<3, false> {};
template <>
struct Source<IDF_X8R8G8B8> : Source8<4, false> {};
template <>
struct Source<IDF_A8R8G8B8> : Source8<4, true> {};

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

// The 16-bit layouts of Source16; alpha keeps its top A bits.
template <int R, int G, int B, int A>
struct Target16 {
    static constexpr bool ALPHA = A > 0, SIXTEEN = true;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint32_t v = (Channel<S::RBITS, R>(s.r) << (G + B)) |
                          (Channel<S::GBITS, G>(s.g) << B) | Channel<S::BBITS, B>(s.b);
        if constexpr (A > 0) {
            v |= (s.a >> (8 - A)) << (16 - A);
        }
        Store16(line + 2 * x, v);
    }
};

// The byte layouts of Source8; an ignored fourth byte is written as 0.
template <int BYTES, bool WITH_ALPHA>
struct Target8 {
    static constexpr bool ALPHA = WITH_ALPHA, SIXTEEN = false;
    template <class S>
    static void Write(std::uint8_t* line, int x, const Sample& s) {
        std::uint8_t* p = line + BYTES * x;
        p[0] = static_cast<std::uint8_t>(Channel<S::BBITS, 8>(s.b));
        p[1] = static_cast<std::uint8_t>(Channel<S::GBITS, 8>(s.g));
        p[2] = static_cast<std::uint8_t>(Channel<S::RBITS, 8>(s.r));
        if constexpr (BYTES == 4) {
            p[3] = WITH_ALPHA ? static_cast<std::uint8_t>(s.a) : 0;
        }
    }
};

template <>
struct Target<IDF_A1R5G5B5> : Target16<5, 5, 5, 1> {};
template <>
struct Target<IDF_X1R5G5B5> : Target16<5, 5, 5, 0> {};
template <>
struct Target<IDF_R5G6B5> : Target16<5, 6, 5, 0> {};
template <>
struct Target<IDF_A4R4G4B4> : Target16<4, 4, 4, 4> {};
template <>
struct Target<IDF_R8G8B8> : Target8<3, false> {};
template <>
struct Target<IDF_X8R8G8B8> : Target8<4, false> {};
template <>
struct Target<IDF_A8R8G8B8> : Target8<4, true> {};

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

template <std::int32_t F>
std::uint32_t ArgbOf(const std::uint8_t* line, int x) {
    return ToArgb<Source<F>>(Source<F>{}.Read(line, x));
}

// Pixel x of a line as 8-bit ARGB, for the formats that are no palette
// index; any other code reads as IDF_A4R4G4B4.
inline std::uint32_t DirectArgb(std::int32_t format, const std::uint8_t* line, int x) {
    switch (format) {
    case IDF_A1R5G5B5:
        return ArgbOf<IDF_A1R5G5B5>(line, x);
    case IDF_X1R5G5B5:
        return ArgbOf<IDF_X1R5G5B5>(line, x);
    case IDF_R5G6B5:
        return ArgbOf<IDF_R5G6B5>(line, x);
    case IDF_R8G8B8:
        return ArgbOf<IDF_R8G8B8>(line, x);
    case IDF_X8R8G8B8:
        return ArgbOf<IDF_X8R8G8B8>(line, x);
    case IDF_A8R8G8B8:
        return ArgbOf<IDF_A8R8G8B8>(line, x);
    case IDF_A8:
        return ArgbOf<IDF_A8>(line, x);
    default:
        return ArgbOf<IDF_A4R4G4B4>(line, x);
    }
}

} // namespace NRV::Graphic::Pixels
