#include "game/ScrollingScenes.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

TEST(ScrollingScenesTest, ScenesMoveAtTheirSpeedsAndStartAgainTogetherAtTheEnd) {
    ScrollingScenes scenes({-100.0f, -50.0f, 100.0f, 100.0f, 20.0f});
    EXPECT_EQ(scenes.Foreground.Offset.X, -100.0f);
    EXPECT_EQ(scenes.Backdrop.Offset.X, -50.0f);

    scenes.Update(1.5f);
    EXPECT_EQ(scenes.Foreground.Offset.X, 50.0f);
    EXPECT_EQ(scenes.Backdrop.Offset.X, -20.0f);

    // The front scene reaches the end: both restart, and the back one still
    // moves in that same update.
    scenes.Update(0.5f);
    EXPECT_EQ(scenes.Foreground.Offset.X, -100.0f);
    EXPECT_EQ(scenes.Backdrop.Offset.X, -40.0f);
}

TEST(ScrollingScenesTest, LoadingPutsBothScenesBackAtTheirStartsAndDimsTheBackOne) {
    ScrollingScenes scenes({-100.0f, -50.0f, 100.0f, 100.0f, 20.0f});
    scenes.Update(1.0f);
    scenes.Load("data/no-such-front.dat", "data/no-such-back.dat");
    EXPECT_EQ(scenes.Foreground.Offset.X, -100.0f);
    EXPECT_EQ(scenes.Backdrop.Offset.X, -50.0f);
    EXPECT_TRUE(scenes.Backdrop.Dimmed);
    EXPECT_FALSE(scenes.Foreground.Dimmed);
}

} // namespace
} // namespace TM
