#include "plugins/XMusic.h"
#include "plugins/XSound.h"
#include "tests/sdl/SdlTestFiles.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

// The sound plug-in loaded by name, initialised on the dummy audio driver.
// SDL_mixer is one library in the process, so the test reads back what the
// plug-in set.
class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("sdl_sound_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        library = SdlTest::LoadPlugin("sdl_sound");
        ASSERT_NE(library, nullptr);
        sound = SdlTest::InterfaceOf<Zandrel::XSound>(*library);
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(sound->Initialize(nullptr, nullptr, 16));
    }
    void TearDown() override {
        if (sound != nullptr) {
            sound->Release();
        }
        library.reset();
        std::filesystem::remove_all(folder);
    }
    std::string File(const char* name) { return (folder / name).string(); }

    std::filesystem::path folder;
    std::unique_ptr<Platform::DynamicLibrary> library;
    Zandrel::XSound* sound = nullptr;
};

TEST_F(SdlSoundTest, PlaysLoadedEffectsByHandle) {
    SdlTest::WriteWav(File("beep.wav"));
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    ASSERT_NE(beep, 0);
    EXPECT_TRUE(sound->Play(beep, 0));
    EXPECT_GE(Mix_Playing(-1), 1);

    std::intptr_t second = sound->LoadEffect(File("beep.wav"));
    EXPECT_NE(second, beep);
    sound->ReleaseEffect(beep);
    EXPECT_FALSE(sound->Play(beep, 0));
    EXPECT_TRUE(sound->Play(second, 0));
}

TEST_F(SdlSoundTest, RefusesWhatItCannotLoadOrDoesNotKnow) {
    SdlTest::WriteGarbage(File("bad.wav"));
    EXPECT_EQ(sound->LoadEffect(File("bad.wav")), 0);
    EXPECT_EQ(sound->LoadEffect(File("missing.wav")), 0);
    EXPECT_EQ(sound->LoadEffect(""), 0);
    EXPECT_FALSE(sound->Play(0, 0));
    EXPECT_FALSE(sound->Play(12345, 0));
    sound->ReleaseEffect(12345); // ignored
}

TEST_F(SdlSoundTest, VolumeIsClampedToTheRange) {
    const struct {
        int volume;
        int mixer;
    } cases[] = {
        {100, MIX_MAX_VOLUME}, {50, MIX_MAX_VOLUME / 2}, {0, 0}, {150, MIX_MAX_VOLUME}, {-20, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(sound->SetVolume(c.volume, 1));
        EXPECT_EQ(Mix_Volume(-1, -1), c.mixer) << c.volume;
    }
}

TEST_F(SdlSoundTest, VolumeWithoutFlagWaitsForTheNextEffect) {
    SdlTest::WriteWav(File("beep.wav"), 1.0);
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    ASSERT_TRUE(sound->SetVolume(100, 1));
    ASSERT_TRUE(sound->Play(beep, 0));
    sound->SetVolume(20, 0);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
    ASSERT_TRUE(sound->Play(beep, 0));
    EXPECT_LT(Mix_Volume(-1, -1), MIX_MAX_VOLUME); // the average of the channels
}

TEST_F(SdlSoundTest, ReleaseDropsEffectsAndInitializeStartsAgain) {
    SdlTest::WriteWav(File("beep.wav"));
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    sound->Release();
    EXPECT_FALSE(sound->Play(beep, 0));
    EXPECT_EQ(sound->LoadEffect(File("beep.wav")), 0); // not initialised
    ASSERT_TRUE(sound->Initialize(nullptr, nullptr, 4));
    EXPECT_EQ(Mix_AllocateChannels(-1), 4);
    EXPECT_NE(sound->LoadEffect(File("beep.wav")), 0);
}

TEST_F(SdlSoundTest, SoundAndMusicShareTheDeviceUntilBothAreReleased) {
    auto musicLibrary = SdlTest::LoadPlugin("sdl_music");
    ASSERT_NE(musicLibrary, nullptr);
    auto* music = SdlTest::InterfaceOf<Zandrel::XMusic>(*musicLibrary);
    ASSERT_TRUE(music->Initialize(nullptr, nullptr));
    SdlTest::WriteWav(File("beep.wav"), 2.0);
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    ASSERT_TRUE(music->Play(File("beep.wav")));

    sound->Release();
    EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    ASSERT_TRUE(sound->Initialize(nullptr, nullptr, 16));
    beep = sound->LoadEffect(File("beep.wav"));
    EXPECT_TRUE(sound->Play(beep, 0));
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    music->Release();
    EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    sound->Release();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    musicLibrary.reset();
}

} // namespace
