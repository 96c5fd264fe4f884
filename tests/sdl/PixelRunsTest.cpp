/*
 * Tests PixelRuns, which is built from ARGB8888 rows and blends them into a 32-bit frame at a
 * place, cut by a clip rectangle. Each case draws the same picture twice, once with
 * SDL_BlitSurface onto an RGB888 surface and once with Blend. The two frames must then agree in
 * every bit, including row padding and the top byte. Other tests check that places and clips at
 * the ends of int draw nothing, that unusable sizes are refused with debug output, and how many
 * bytes the runs hold.
 */
#include "sdl/renderer/PixelRuns.h"

#include "platform/DebugOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using SdlRender::PixelRuns;

// ARGB8888 rows, pitch bytes apart; whatever lies past a row's last texel
// is not part of the picture.
struct Picture {
    int width, height, pitch;
    std::vector<Uint32> words;

    // Padding adds unused words to each row, so pitch is (w + padding) * 4 bytes. For example, 13
    // wide with 3 of padding gives 64 bytes.
    Picture(int w, int h, int padding = 0)
        : width(w), height(h), pitch((w + padding) * 4), words(std::size_t((w + padding) * h)) {}
    // Converts the byte pitch back to a word index per row.
    Uint32& At(int x, int y) { return words[std::size_t(y * pitch / 4 + x)]; }
};

// A frame of 32-bit pixels, rows pitch bytes apart (padding included), with
// every byte of every pixel set, the top one too.
struct Frame {
    int width, height, pitch;
    std::vector<Uint32> words;

    // Random words fill every byte, padding included, so a blend that writes a wrong top byte or
    // past a row's end changes a word that the comparison sees.
    Frame(int w, int h, std::uint32_t seed, int padding = 0)
        : width(w), height(h), pitch((w + padding) * 4), words(std::size_t((w + padding) * h)) {
        std::mt19937 random(seed);
        for (Uint32& word : words) {
            word = random();
        }
    }
};

// The frame after SDL_BlitSurface draws the picture at (x, y) cut to clip,
// the picture an ARGB8888 surface blending, the frame an RGB888 surface.
Frame SdlBlit(const Picture& picture, Frame frame, int x, int y, const SDL_Rect& clip) {
    // The surfaces wrap the word buffers instead of copying them. The picture is copied because
    // the source surface wants a writable buffer, and the frame is taken by value so the copy
    // returned is the one SDL drew on.
    Picture source = picture;
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(source.words.data(), source.width, source.height, 32,
                                           source.pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.words.data(), frame.width, frame.height, 32, frame.pitch, SDL_PIXELFORMAT_RGB888);
    EXPECT_NE(from, nullptr);
    EXPECT_NE(to, nullptr);
    // Blending by alpha is the behaviour Blend must match.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_SetClipRect(to, &clip);
    // SDL_BlitSurface uses only x and y of the destination rectangle and cuts the blit to the clip
    // set on the target.
    SDL_Rect place{x, y, 0, 0};
    SDL_BlitSurface(from, nullptr, to, &place);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return frame;
}

Frame OurBlend(const Picture& picture, Frame frame, int x, int y, const SDL_Rect& clip) {
    // Gives Blend the frame's width, height and pitch so it can cut to the frame as well as to the
    // clip.
    const PixelRuns runs(picture.words.data(), picture.width, picture.height, picture.pitch);
    runs.Blend(frame.words.data(), frame.pitch, frame.width, frame.height, x, y, clip);
    return frame;
}

// Empty when both frames are the same in every bit (padding included),
// else where they first differ.
std::string FirstDifference(const Frame& sdl, const Frame& ours) {
    // Compares every word, padding included, so a stray write beyond a row's last pixel counts as
    // a difference. The row is the byte offset i * 4 divided by the pitch.
    for (std::size_t i = 0; i < sdl.words.size(); ++i) {
        if (sdl.words[i] != ours.words[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "word %zu (row %zu): SDL %08X, ours %08X", i,
                          i * 4 / std::size_t(sdl.pitch), sdl.words[i], ours.words[i]);
            return text;
        }
    }
    return "";
}

// A 32 x 32 level tile: opaque middle, a translucent rim two texels wide
// whose alpha falls outwards, clear corners.
Picture Tile() {
    Picture tile(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // edge is the distance to the nearest side. The corner test is true only for the three
            // texels nearest each corner, for example (0,0), (1,0) and (0,1).
            const int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            const bool corner = std::min(x, 31 - x) + std::min(y, 31 - y) < 2;
            // Alpha is 90 on the outer rim, 170 one texel in, and 255 from two texels in. Red and
            // green follow x and y (at most 31 * 8 = 248), so texels differ.
            const Uint32 alpha = corner ? 0 : (edge >= 2 ? 255 : Uint32(90 + 80 * edge));
            tile.At(x, y) = alpha << 24 | Uint32(x * 8) << 16 | Uint32(y * 8) << 8 | 0x5A;
        }
    }
    return tile;
}

Picture Filled(int w, int h, Uint32 texel) {
    Picture picture(w, h);
    for (Uint32& word : picture.words) {
        word = texel;
    }
    return picture;
}

// Rows of every kind: one colour kind each, all three kinds in turn, runs
// of one texel, and a clear row between.
Picture Mixed() {
    // Thirteen texels plus three words of padding give a pitch of 64 bytes.
    Picture picture(13, 5, 3);
    const Uint32 alphas[5][13] = {
        {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
        {0, 0, 255, 255, 255, 128, 128, 0, 0, 1, 254, 255, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {7, 255, 0, 200, 0, 255, 60, 255, 0, 0, 255, 255, 33},
        {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128},
    };
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.At(x, y) = alphas[y][x] << 24 | Uint32(0x1F3D5B + 0x0B1723 * (x + 5 * y));
        }
        // Past the row's end: opaque texels that must never be drawn.
        for (int x = picture.width; x < picture.pitch / 4; ++x) {
            picture.At(x, y) = 0xFFEE0000u;
        }
    }
    return picture;
}

TEST(PixelRuns, BlendsExactlyAsSdlBlitsAtAnyPlaceAndClip) {
    const Picture tile = Tile();
    const Picture opaque = Filled(9, 7, 0xFF336699u);
    const Picture clear = Filled(9, 7, 0x00FFFFFFu);
    const Picture mixed = Mixed();
    // The frame's full size, 64 by 48.
    const SDL_Rect whole{0, 0, 64, 48};
    struct Case {
        const char* name;
        const Picture& picture;
        int x, y;
        SDL_Rect clip;
    };
    const Case cases[] = {
        {"tile inside", tile, 5, 3, whole},
        {"all opaque", opaque, 30, 20, whole},
        {"all clear", clear, 30, 20, whole},
        {"mixed rows", mixed, 17, 9, whole},
        {"cut by the clip on the left", tile, 5, 3, {20, 0, 44, 48}},
        {"cut by the clip on the right", mixed, 17, 9, {0, 0, 22, 48}},
        {"cut by the clip above", tile, 5, 3, {0, 16, 64, 32}},
        {"cut by the clip below", mixed, 17, 9, {0, 0, 64, 11}},
        {"cut by the clip on all sides", tile, 5, 3, {7, 6, 20, 21}},
        {"over the frame's left and top", tile, -19, -7, whole},
        {"over the frame's right and bottom", mixed, 57, 45, whole},
        {"larger than the frame's clip", tile, 40, 30, {-100, -100, 1000, 1000}},
        {"wholly left of the frame", tile, -32, 3, whole},
        {"wholly below the frame", tile, 5, 48, whole},
        {"wholly outside the clip", tile, 5, 3, {40, 40, 10, 8}},
        {"empty clip", tile, 5, 3, {10, 10, 0, 0}},
        {"clip of negative size", tile, 5, 3, {10, 10, -5, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same frame, seed 11 with two words of padding, so the cases
        // differ only by picture, place and clip.
        const Frame frame(64, 48, 11, 2);
        const Frame sdl = SdlBlit(c.picture, frame, c.x, c.y, c.clip);
        EXPECT_EQ(FirstDifference(sdl, OurBlend(c.picture, frame, c.x, c.y, c.clip)), "");
    }
}

// Every alpha over destinations black, white, grey, coloured, and with top
// bytes 00, FF and in between: each byte, the frame's top one included,
// must come out as SDL rounds it.
TEST(PixelRuns, EveryAlphaOverSeveralDestinationsMatchesSdl) {
    const Uint32 colours[] = {0x000000, 0xFFFFFF, 0x808080, 0x123456, 0xFF0000, 0x00FF7F};
    const Uint32 destinations[] = {0x00000000, 0xFFFFFFFF, 0x00FFFFFF, 0xFF000000,
                                   0x80808080, 0x12345678, 0xA5C3E10F};
    // Six colours times seven destinations give 42 rows. y % 6 picks the colour and y / 6 picks
    // the destination, so every pair meets all 256 alphas along one row.
    const int rows = int(std::size(colours) * std::size(destinations));
    Picture picture(256, rows);
    Frame frame(256, rows, 0);
    for (int y = 0; y < rows; ++y) {
        for (int a = 0; a < 256; ++a) {
            picture.At(a, y) = Uint32(a) << 24 | colours[std::size_t(y) % std::size(colours)];
            frame.words[std::size_t(y * 256 + a)] =
                destinations[std::size_t(y) / std::size(colours)];
        }
    }
    const SDL_Rect clip{0, 0, 256, rows};
    const Frame sdl = SdlBlit(picture, frame, 0, 0, clip);
    EXPECT_EQ(FirstDifference(sdl, OurBlend(picture, frame, 0, 0, clip)), "");
}

// Random pictures whose alpha comes in runs of the three kinds, any size
// (odd widths too), over random frames, at random places and clips.
TEST(PixelRuns, RandomPicturesPlacesAndClipsMatchSdl) {
    // A fixed seed makes every round repeatable.
    std::mt19937 random(20261216);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Picture picture(between(1, 40), between(1, 40), between(0, 3));
        Uint32 alpha = 0;
        // Alpha changes on about one word in six, so runs of one kind form. Padding words get
        // values too, which Blend must ignore.
        for (Uint32& word : picture.words) {
            if (between(0, 5) == 0) {
                const int kind = between(0, 2);
                alpha = kind == 0 ? 0 : (kind == 1 ? 255 : Uint32(between(1, 254)));
            }
            word = alpha << 24 | (Uint32(random()) & 0xFFFFFF);
        }
        const Frame frame(between(1, 70), between(1, 50), Uint32(round), between(0, 2));
        // Places range from wholly left or above the frame to past its far side. Clips range from
        // off-frame corners to zero size or larger than the frame.
        const int x = between(-45, frame.width + 5);
        const int y = between(-45, frame.height + 5);
        const SDL_Rect clip{between(-10, frame.width), between(-10, frame.height),
                            between(0, frame.width + 10), between(0, frame.height + 10)};
        const Frame sdl = SdlBlit(picture, frame, x, y, clip);
        // ASSERT stops at the first failing round, whose number the trace names.
        ASSERT_EQ(FirstDifference(sdl, OurBlend(picture, frame, x, y, clip)), "");
    }
}

TEST(PixelRuns, PlacesAndClipsAtTheEndsOfIntDrawNothing) {
    const Picture tile = Tile();
    const PixelRuns runs(tile.words.data(), tile.width, tile.height, tile.pitch);
    const Frame frame(16, 16, 5);
    struct Case {
        int x, y;
        SDL_Rect clip;
    };
    // Each place or clip is chosen so that adding the picture's size or the clip's size to it
    // would overflow int. The frame must still come out untouched.
    const Case cases[] = {
        {INT_MAX, 0, {0, 0, 16, 16}},
        {INT_MIN, INT_MIN, {0, 0, 16, 16}},
        {0, INT_MAX - 3, {0, 0, 16, 16}},
        {-40, -40, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {40, 40, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        Frame drawn = frame;
        runs.Blend(drawn.words.data(), drawn.pitch, drawn.width, drawn.height, c.x, c.y, c.clip);
        EXPECT_EQ(drawn.words, frame.words) << c.x << ", " << c.y;
    }
}

TEST(PixelRuns, RefusesUnusableSizesAndDrawsNothing) {
    const Picture tile = Tile();
    struct Case {
        const char* name;
        const void* pixels;
        int width, height, pitch;
    };
    // A pitch of 127 is one byte less than the 128 a row of 32 texels needs, so rows would
    // overlap.
    const Case cases[] = {
        {"no pixels", nullptr, 32, 32, 128},
        {"no width", tile.words.data(), 0, 32, 128},
        {"negative height", tile.words.data(), 32, -1, 128},
        {"wider than any texture", tile.words.data(), PixelRuns::MAX_SIDE + 1, 1, 1 << 20},
        {"taller than any texture", tile.words.data(), 1, PixelRuns::MAX_SIDE + 1, 4},
        {"rows overlapping", tile.words.data(), 32, 32, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NRV::DebugCapture capture;
        const PixelRuns runs(c.pixels, c.width, c.height, c.pitch);
        // A refused picture is Empty and logs from the constructor.
        EXPECT_TRUE(runs.Empty());
        EXPECT_TRUE(capture.Contains("PixelRuns::PixelRuns"));
        Frame frame(8, 8, 3);
        const Frame before = frame;
        // Blending empty runs must leave every word of the frame as it was.
        runs.Blend(frame.words.data(), frame.pitch, 8, 8, 0, 0, {0, 0, 8, 8});
        EXPECT_EQ(frame.words, before.words);
    }

    NRV::DebugCapture capture;
    const PixelRuns runs(tile.words.data(), tile.width, tile.height, tile.pitch);
    Frame frame(8, 8, 3);
    const Frame before = frame;
    // A frame pitch of 16 bytes is shorter than the 32 that 8 pixels need, so Blend refuses and
    // logs instead of drawing.
    runs.Blend(frame.words.data(), 16, 8, 8, 0, 0, {0, 0, 8, 8});
    EXPECT_EQ(frame.words, before.words) << "a pitch shorter than a row";
    EXPECT_TRUE(capture.Contains("PixelRuns::Blend"));
}

// Clear texels are skipped, so they take no memory; the others are held
// once, with little besides.
TEST(PixelRuns, HoldsOnlyTheTexelsItDraws) {
    const Picture clear = Filled(64, 64, 0x00FFFFFFu);
    const Picture opaque = Filled(64, 64, 0xFF000000u);
    const PixelRuns none(clear.words.data(), 64, 64, 64 * 4);
    const PixelRuns all(opaque.words.data(), 64, 64, 64 * 4);
    // A fully clear picture is still valid, just with nothing to draw, so it is not Empty and
    // holds under 1024 bytes.
    EXPECT_FALSE(none.Empty());
    EXPECT_LT(none.Bytes(), 1024u);
    // The opaque picture holds at least its 4096 texels of 4 bytes each, with less than one extra
    // byte per texel besides.
    EXPECT_GE(all.Bytes(), 64u * 64 * 4);
    EXPECT_LT(all.Bytes(), 64u * 64 * 5);
}

} // namespace
