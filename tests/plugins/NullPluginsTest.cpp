/*
 * Checks that the null sound and null music singletons accept initialization with null arguments
 * and every setting, while the music one refuses to play a named piece.
 */
#include "plugins/XMusic.h"
#include "plugins/XSound.h"

#include <gtest/gtest.h>

namespace {

TEST(NullPluginsTest, NullSoundAcceptsEverything) {
    auto& sound = Zandrel::XNullSound::Instance();
    EXPECT_TRUE(sound.Initialize(nullptr, nullptr, 16));
    EXPECT_TRUE(sound.SetVolume(50, 1));
    EXPECT_TRUE(sound.Play(7, 0));
}

TEST(NullPluginsTest, NullMusicHasNothingToPlay) {
    auto& music = Zandrel::XNullMusic::Instance();
    EXPECT_TRUE(music.Initialize(nullptr, nullptr));
    EXPECT_FALSE(music.Play("sounds/title.mid.ogg"));
    EXPECT_TRUE(music.SetVolume(0));
    EXPECT_TRUE(music.SetLooping(true));
}

} // namespace
