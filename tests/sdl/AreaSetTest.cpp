/*
 * Tests the set of screen areas. Rectangles merge when they overlap or lie within NEAR of each
 * other, and merges chain. Empty rectangles are ignored. A rectangle added after MAX_AREAS others
 * collapses everything into the bounds. Cuts reports a rectangle that crosses an area's edge.
 */
#include "sdl/renderer/AreaSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using SdlRender::AreaSet;

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

TEST(AreaSetTest, RectanglesApartStayApartAndCloseOnesMerge) {
    struct Case {
        const char* name;
        std::vector<SDL_Rect> added;
        std::vector<SDL_Rect> areas;
    };
    // In "close" the second top lies NEAR - 1 below the first bottom, one short of NEAR, so the
    // two merge to height 20 + NEAR - 1. In the last case w 0 and h -1 are both empty.
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {100, 0, 10, 10}}, {{0, 0, 10, 10}, {100, 0, 10, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"close",
         {{0, 0, 10, 10}, {0, 10 + AreaSet::NEAR - 1, 10, 10}},
         {{0, 0, 10, 20 + AreaSet::NEAR - 1}}},
        // The merged rectangle reaches the third one: all become one.
        {"chained", {{0, 0, 10, 10}, {100, 100, 10, 10}, {0, 12, 110, 86}}, {{0, 0, 110, 110}}},
        {"empty ones add nothing", {{0, 0, 0, 10}, {5, 5, 10, -1}}, {}},
    };
    for (const Case& c : cases) {
        AreaSet set;
        for (const SDL_Rect& r : c.added) {
            set.Add(r);
        }
        ASSERT_EQ(set.Areas().size(), c.areas.size()) << c.name;
        for (std::size_t i = 0; i < c.areas.size(); ++i) {
            EXPECT_TRUE(SDL_RectEquals(&set.Areas()[i], &c.areas[i])) << c.name << " " << i;
        }
    }
}

TEST(AreaSetTest, ManyAreasBecomeOneAndNoneOverlap) {
    AreaSet set;
    // Spaced 50 apart with width 20 and stacked in three rows, so the areas stay apart or merge
    // only where NEAR reaches.
    for (int i = 0; i < AreaSet::MAX_AREAS; ++i) {
        set.Add({i * 50, (i % 3) * 40, 20, 20});
    }
    for (std::size_t i = 0; i < set.Areas().size(); ++i) {
        for (std::size_t j = i + 1; j < set.Areas().size(); ++j) {
            EXPECT_FALSE(Overlap(set.Areas()[i], set.Areas()[j])) << i << " " << j;
        }
    }
    // A far rectangle added on top of those collapses the set into one area.
    set.Add({1000, 1000, 5, 5});
    ASSERT_EQ(set.Areas().size(), 1u);
    const SDL_Rect all = set.Bounds();
    EXPECT_TRUE(SDL_RectEquals(&set.Areas()[0], &all));

    // The collapsed area runs from (0, 0), the i = 0 rectangle, to 1005. Cutting it to 640 x 480
    // leaves exactly the screen, 307200 pixels.
    set.CutTo({0, 0, 640, 480});
    ASSERT_EQ(set.Areas().size(), 1u);
    EXPECT_EQ(set.Areas()[0].x + set.Areas()[0].w, 640);
    EXPECT_EQ(set.Pixels(), 640LL * 480);
}

TEST(AreaSetTest, CutsWhatReachesInWithoutLyingInside) {
    AreaSet set;
    set.Add({0, 0, 100, 100});
    set.Add({300, 0, 100, 100});
    // Cuts is true only for a rectangle that overlaps an area without lying wholly inside it. (10,
    // 10) lies inside the first area. (90, 10) crosses its right edge at 100. (150, 10) touches
    // neither area.
    EXPECT_FALSE(set.Cuts({10, 10, 20, 20}));
    EXPECT_TRUE(set.Cuts({90, 10, 20, 20}));
    EXPECT_FALSE(set.Cuts({150, 10, 20, 20}));
    EXPECT_TRUE(set.Cuts({50, 10, 300, 20})) << "across both";
}

} // namespace
