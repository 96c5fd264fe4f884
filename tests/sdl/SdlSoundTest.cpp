/*
 * Tests the sound plug-in, loaded from the build's plug-in folder by name, on the dummy audio
 * driver: effect handles, refusal of bad files and unknown handles, volume clamping and timing,
 * channel limits, release and re-initialisation, and sharing the audio device with the music
 * plug-in. Each test gets a fresh temporary folder for its WAV files and a sound interface
 * initialised with 16 channels. Because the audio library is shared in the process, the tests read
 * the mixer's state directly under `SdlMedia::AudioDevice::Lock`. TearDown releases the interface
 * before unloading the library.
 */
#include "plugins/XMusic.h"
#include "plugins/XSound.h"
#include "sdl/audio/AudioDevice.h"
#include "tests/sdl/SdlTestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// The sound plug-in loaded by name, initialised on the dummy audio driver.
// The audio library is one in the process, so the test reads back what the
// plug-in set.
class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id, so parallel test processes each write their own
        // files.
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
        // The null check covers a SetUp that stopped before the interface was obtained.
        if (sound != nullptr) {
            sound->Release();
        }
        // The library is unloaded only after Release has run its code.
        library.reset();
        std::filesystem::remove_all(folder);
    }
    std::string File(const char* name) { return (folder / name).string(); }
    // The volumes of the effects sounding now.
    static std::vector<int> Playing() {
        // The lock holds the device while the mixer is read; with no mixer (device closed) the
        // list is empty.
        SdlMedia::AudioDevice::Lock lock;
        return lock.Mixer() != nullptr ? lock.Mixer()->PlayingVolumes() : std::vector<int>{};
    }
    static int VoiceCount() {
        // Unlike Playing, this dereferences the mixer without a check, so it is only called while
        // the device is open.
        SdlMedia::AudioDevice::Lock lock;
        return lock.Mixer()->VoiceCount();
    }

    std::filesystem::path folder;
    std::unique_ptr<Platform::DynamicLibrary> library;
    Zandrel::XSound* sound = nullptr;
};

TEST_F(SdlSoundTest, PlaysLoadedEffectsByHandle) {
    SdlTest::WriteWav(File("beep.wav"), 2.0);
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    ASSERT_NE(beep, 0);
    EXPECT_TRUE(sound->Play(beep, 0));
    EXPECT_EQ(Playing().size(), 1u);

    std::intptr_t second = sound->LoadEffect(File("beep.wav"));
    EXPECT_NE(second, beep);
    sound->ReleaseEffect(beep);
    EXPECT_TRUE(Playing().empty()) << "a released effect falls silent";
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

TEST_F(SdlSoundTest, VolumeIsClampedAndReachesPlayingEffectsWithFlagOne) {
    SdlTest::WriteWav(File("beep.wav"), 2.0);
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    ASSERT_TRUE(sound->Play(beep, 0));
    // Each pair is the requested volume and what the playing effect then reports: 150 is clamped
    // to 100 and -20 to 0.
    for (auto [volume, applied] : {std::pair{50, 50}, {0, 0}, {150, 100}, {-20, 0}}) {
        EXPECT_TRUE(sound->SetVolume(volume, 1));
        EXPECT_EQ(Playing(), std::vector<int>{applied}) << volume;
    }
}

TEST_F(SdlSoundTest, VolumeWithoutFlagWaitsForTheNextEffect) {
    SdlTest::WriteWav(File("beep.wav"), 2.0);
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    ASSERT_TRUE(sound->SetVolume(100, 1));
    ASSERT_TRUE(sound->Play(beep, 0));
    // Flag 0 leaves the effect already playing at 100; only the next Play takes 20.
    sound->SetVolume(20, 0);
    ASSERT_TRUE(sound->Play(beep, 0));
    EXPECT_EQ(Playing(), (std::vector<int>{100, 20}));
}

TEST_F(SdlSoundTest, EffectsBeyondTheChannelsAreDropped) {
    // Initialising again with 2 channels replaces the 16 from SetUp, so a third simultaneous Play
    // fails.
    ASSERT_TRUE(sound->Initialize(nullptr, nullptr, 2));
    SdlTest::WriteWav(File("beep.wav"), 2.0);
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    EXPECT_TRUE(sound->Play(beep, 0));
    EXPECT_TRUE(sound->Play(beep, 0));
    EXPECT_FALSE(sound->Play(beep, 0));
    EXPECT_EQ(Playing().size(), 2u);
}

TEST_F(SdlSoundTest, ReleaseDropsEffectsAndInitializeStartsAgain) {
    SdlTest::WriteWav(File("beep.wav"));
    std::intptr_t beep = sound->LoadEffect(File("beep.wav"));
    sound->Release();
    EXPECT_FALSE(sound->Play(beep, 0));
    // Once released, loading is refused until Initialize is called again.
    EXPECT_EQ(sound->LoadEffect(File("beep.wav")), 0); // not initialised
    ASSERT_TRUE(sound->Initialize(nullptr, nullptr, 4));
    // The mixer's voice count follows the channel count passed to Initialize.
    EXPECT_EQ(VoiceCount(), 4);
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

    auto musicPlaying = [] {
        SdlMedia::AudioDevice::Lock lock;
        return lock.Mixer() != nullptr && lock.Mixer()->MusicPlaying();
    };
    ASSERT_TRUE(sound->Play(beep, 0));
    // Releasing sound removes only its effects; the device stays open while music still holds it.
    sound->Release();
    EXPECT_TRUE(SdlMedia::AudioDevice::IsOpen());
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(Playing().empty()) << "the effects went with their plug-in";
    ASSERT_TRUE(sound->Initialize(nullptr, nullptr, 16));
    beep = sound->LoadEffect(File("beep.wav"));
    EXPECT_TRUE(sound->Play(beep, 0));
    EXPECT_TRUE(musicPlaying());

    // With sound initialised again, releasing music keeps the device open and leaves the one
    // effect playing.
    music->Release();
    EXPECT_TRUE(SdlMedia::AudioDevice::IsOpen());
    EXPECT_EQ(Playing().size(), 1u);
    sound->Release();
    // The device closes only once both plug-ins have released it.
    EXPECT_FALSE(SdlMedia::AudioDevice::IsOpen());
    musicLibrary.reset();
}

} // namespace
