#include "platform/Folders.h"
#include "plugins/XMusic.h"
#include "sdl/audio/AudioDevice.h"
#include "tests/sdl/SdlTestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// The music plug-in loaded by name, initialised on the dummy audio driver.
class SdlMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = SdlTest::LoadPlugin("sdl_music");
        ASSERT_NE(library, nullptr);
        music = SdlTest::InterfaceOf<Zandrel::XMusic>(*library);
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(music->Initialize(nullptr, nullptr));
    }
    void TearDown() override {
        if (music != nullptr) {
            music->Release();
        }
        library.reset();
        for (const std::string& file : files) {
            std::remove(file.c_str());
        }
    }
    // A WAV of that name in the program's folder.
    std::string ProgramFile(const std::string& name, double seconds = 2.0) {
        files.push_back(Platform::Folders::Join(Platform::Folders::ProgramFolder(), name));
        SdlTest::WriteWav(files.back(), seconds);
        return files.back();
    }

    // What the shared mixer holds of the music.
    static bool Playing() {
        SdlMedia::AudioDevice::Lock lock;
        return lock.Mixer() != nullptr && lock.Mixer()->MusicPlaying();
    }
    static int Volume() {
        SdlMedia::AudioDevice::Lock lock;
        return lock.Mixer()->MusicVolume();
    }

    std::unique_ptr<Platform::DynamicLibrary> library;
    Zandrel::XMusic* music = nullptr;
    std::vector<std::string> files;
};

TEST_F(SdlMusicTest, StreamsTheGamesOggVorbisPiecesToTheDevice) {
    ASSERT_TRUE(music->Play(TINMARCH_SDL_TITLE_MUSIC));
    EXPECT_TRUE(Playing());
    // The dummy driver's thread pulls the piece as a sound card would.
    std::int64_t fed = 0;
    for (int waited = 0; waited < 5000 && fed < 4096; waited += 10) {
        SDL_Delay(10);
        SdlMedia::AudioDevice::Lock lock;
        fed = lock.Mixer()->MusicFramesMixed();
    }
    EXPECT_GE(fed, 4096);
    {
        // What comes next is music, not silence.
        SdlMedia::AudioDevice::Lock lock;
        std::vector<std::int16_t> out(2 * 8192);
        lock.Mixer()->Mix(out.data(), 8192);
        EXPECT_GT(*std::max_element(out.begin(), out.end()), 1000);
    }
    music->Stop();
    EXPECT_FALSE(Playing());
}

TEST_F(SdlMusicTest, RelativePathsAreInTheProgramsFolder) {
    const std::string name = "sdl_music_test_" + std::to_string(getpid()) + ".wav";
    ProgramFile(name);
    EXPECT_TRUE(music->Play(name));
    EXPECT_TRUE(Playing());
}

TEST_F(SdlMusicTest, MissingOrBrokenFilesFailCleanly) {
    ASSERT_TRUE(music->Play(ProgramFile("sdl_music_test_ok_" + std::to_string(getpid()) + ".wav")));
    EXPECT_FALSE(music->Play("sounds/no-such-piece.ogg"));
    EXPECT_FALSE(Playing()); // the old piece stopped for the new one
    const std::string broken = "sdl_music_test_bad_" + std::to_string(getpid()) + ".ogg";
    files.push_back(Platform::Folders::Join(Platform::Folders::ProgramFolder(), broken));
    SdlTest::WriteGarbage(files.back());
    EXPECT_FALSE(music->Play(broken));
    EXPECT_FALSE(music->Play(""));
    EXPECT_TRUE(music->SetLooping(true));
    music->Stop();
}

TEST_F(SdlMusicTest, VolumeIsClampedAndKeptAcrossPieces) {
    for (auto [volume, applied] : {std::pair{80, 80}, {0, 0}, {250, 100}, {-1, 0}}) {
        EXPECT_TRUE(music->SetVolume(volume));
        EXPECT_EQ(Volume(), applied) << volume;
    }
    music->SetVolume(40);
    ASSERT_TRUE(music->Play(ProgramFile("sdl_music_test_v_" + std::to_string(getpid()) + ".wav")));
    EXPECT_EQ(Volume(), 40);
    // Also across a new start of the plug-in, which opens the device anew.
    music->Release();
    ASSERT_TRUE(music->Initialize(nullptr, nullptr));
    EXPECT_EQ(Volume(), 40);
}

TEST_F(SdlMusicTest, LoopingTurnedOnAfterPlayKeepsThePieceGoing) {
    const std::string file =
        ProgramFile("sdl_music_test_l_" + std::to_string(getpid()) + ".wav", 0.05);
    // Without looping the short piece ends by itself.
    ASSERT_TRUE(music->Play(file));
    for (int waited = 0; waited < 5000 && Playing(); waited += 10) {
        SDL_Delay(10);
    }
    EXPECT_FALSE(Playing());
    // Looping turned on the way the game does it, right after Play.
    ASSERT_TRUE(music->Play(file));
    ASSERT_TRUE(music->SetLooping(true));
    SDL_Delay(400);
    EXPECT_TRUE(Playing());
}

TEST_F(SdlMusicTest, NothingPlaysBeforeInitializeOrAfterRelease) {
    music->Release();
    EXPECT_FALSE(music->Play(TINMARCH_SDL_TITLE_MUSIC));
    EXPECT_TRUE(music->SetVolume(50));
    music->Stop();
}

} // namespace
