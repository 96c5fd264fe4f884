#include "platform/Folders.h"
#include "plugins/XMusic.h"
#include "tests/sdl/SdlTestFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

    std::unique_ptr<Platform::DynamicLibrary> library;
    Zandrel::XMusic* music = nullptr;
    std::vector<std::string> files;
};

TEST_F(SdlMusicTest, StreamsTheGamesOggVorbisPieces) {
    ASSERT_TRUE(music->Play(TINMARCH_SDL_TITLE_MUSIC));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_OGG);
    music->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlMusicTest, RelativePathsAreInTheProgramsFolder) {
    const std::string name = "sdl_music_test_" + std::to_string(getpid()) + ".wav";
    ProgramFile(name);
    EXPECT_TRUE(music->Play(name));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SdlMusicTest, MissingOrBrokenFilesFailCleanly) {
    ASSERT_TRUE(music->Play(ProgramFile("sdl_music_test_ok_" + std::to_string(getpid()) + ".wav")));
    EXPECT_FALSE(music->Play("sounds/no-such-piece.ogg"));
    EXPECT_EQ(Mix_PlayingMusic(), 0); // the old piece stopped for the new one
    const std::string broken = "sdl_music_test_bad_" + std::to_string(getpid()) + ".ogg";
    files.push_back(Platform::Folders::Join(Platform::Folders::ProgramFolder(), broken));
    SdlTest::WriteGarbage(files.back());
    EXPECT_FALSE(music->Play(broken));
    EXPECT_FALSE(music->Play(""));
    EXPECT_TRUE(music->SetLooping(true));
    music->Stop();
}

TEST_F(SdlMusicTest, VolumeIsClampedAndKeptAcrossPieces) {
    const struct {
        int volume;
        int mixer;
    } cases[] = {{80, MIX_MAX_VOLUME * 80 / 100}, {0, 0}, {250, MIX_MAX_VOLUME}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(music->SetVolume(c.volume));
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.volume;
    }
    music->SetVolume(40);
    ASSERT_TRUE(music->Play(ProgramFile("sdl_music_test_v_" + std::to_string(getpid()) + ".wav")));
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME * 40 / 100);
}

TEST_F(SdlMusicTest, LoopingTurnedOnAfterPlayKeepsThePieceGoing) {
    const std::string file =
        ProgramFile("sdl_music_test_l_" + std::to_string(getpid()) + ".wav", 0.05);
    // Without looping the short piece ends by itself.
    ASSERT_TRUE(music->Play(file));
    for (int waited = 0; waited < 5000 && Mix_PlayingMusic() != 0; waited += 10) {
        SDL_Delay(10);
    }
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Looping turned on the way the game does it, right after Play.
    ASSERT_TRUE(music->Play(file));
    ASSERT_TRUE(music->SetLooping(true));
    SDL_Delay(400);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SdlMusicTest, NothingPlaysBeforeInitializeOrAfterRelease) {
    music->Release();
    EXPECT_FALSE(music->Play(TINMARCH_SDL_TITLE_MUSIC));
    EXPECT_TRUE(music->SetVolume(50));
    music->Stop();
}

} // namespace
