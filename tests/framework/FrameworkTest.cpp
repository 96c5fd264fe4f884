/*
 * Checks Framework. It covers the binary settings chunk saved to and loaded from memory streams,
 * and key/value settings feeding volumes, scaling and rumble. It also covers command-line
 * splitting, the error report when the project settings folder cannot be made, and plug-in
 * loading. The plug-in tests use fake libraries, with null sound and null music objects standing
 * in on failure or while audio is deferred. Save and Load wrap a Framework in MemoryStream helpers
 * so settings go through the real serialiser without touching disk. The plug-in fixture releases
 * plug-ins in TearDown, because a loaded sound is registered in the global Environment instance
 * that every test shares.
 */
#include "framework/Framework.h"

#include "core/Environment.h"
#include "platform/DebugOutput.h"
#include "plugins/XMusic.h"
#include "plugins/XSound.h"
#include "util/Chunk.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using NRV::Gamebase::Framework;
using NRV::IO::ByteBuffer;
using NRV::IO::MemoryStream;

// The stream writes into the returned buffer and is closed before the buffer is handed back.
ByteBuffer Save(Framework& framework) {
    ByteBuffer bytes;
    MemoryStream out(bytes, NRV::IO::STREAM_WRITE);
    framework.SaveSettings(out);
    out.Close();
    return bytes;
}

// Returns LoadSettings' own verdict, so tests can tell a rejected file from a partly read one.
bool Load(Framework& framework, const ByteBuffer& bytes) {
    MemoryStream in;
    in.OpenRead(bytes, NRV::IO::STREAM_READ);
    return framework.LoadSettings(in);
}

TEST(FrameworkSettingsTest, FreshInstallationWritesEmptyPairsAndLibraryNames) {
    Framework framework;
    ByteBuffer bytes = Save(framework);
    // type F100, payload 44 bytes: 0 pairs, volumes 100 and 80, four empty
    // names, width, height, format 4, windowed.
    EXPECT_EQ(bytes.ToHexString(0, -1), "00F12C000000"
                                        "00000000"
                                        "64000000"
                                        "50000000"
                                        "00000000000000000000000000000000"
                                        "00000000"
                                        "00000000"
                                        "04000000"
                                        "00000000");
}

TEST(FrameworkSettingsTest, SavedSettingsComeBack) {
    Framework saved;
    // Settings keys set through SetInt are saved as pairs and come back both as volumes and as
    // keys.
    saved.SetInt("FX.Volume", 30);
    saved.SetInt("Music.Volume", 55);
    saved.rendererLibrary = "other_renderer";
    // DisplayMode returns a reference, so assigning to it changes the saved width, height, format
    // and fullscreen flag.
    saved.DisplayMode() = {800, 600, 6, true};
    ByteBuffer bytes = Save(saved);

    Framework loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.EffectsVolume(), 30);
    EXPECT_EQ(loaded.MusicVolume(), 55);
    EXPECT_EQ(loaded.GetInt("Music.Volume"), 55);
    EXPECT_EQ(loaded.rendererLibrary, "other_renderer");
    EXPECT_EQ(loaded.DisplayMode().Width, 800);
    EXPECT_EQ(loaded.DisplayMode().Format, 6);
    EXPECT_TRUE(loaded.DisplayMode().Fullscreen);
}

TEST(FrameworkSettingsTest, ScalingFillsByDefaultAndAChosenOneComesBack) {
    Framework fresh;
    EXPECT_EQ(fresh.ScalingMode(), Platform::Scaling::Fill);
    for (Platform::Scaling chosen : {Platform::Scaling::Whole, Platform::Scaling::Fill}) {
        Framework saved;
        saved.SetInt(Framework::SCALING_KEY, int(chosen));
        Framework loaded;
        // The loaded instance starts with the other value, so the check proves that loading
        // overwrote it.
        loaded.SetInt(Framework::SCALING_KEY, 1 - int(chosen));
        ASSERT_TRUE(Load(loaded, Save(saved)));
        EXPECT_EQ(loaded.ScalingMode(), chosen);
    }
}

TEST(FrameworkSettingsTest, RumbleIsOnByDefaultAndSwitchedOffItStaysOff) {
    Framework fresh;
    EXPECT_TRUE(fresh.RumbleOn());
    for (bool on : {false, true}) {
        Framework saved;
        saved.SetInt(Framework::RUMBLE_KEY, on ? 1 : 0);
        Framework loaded;
        loaded.SetInt(Framework::RUMBLE_KEY, on ? 0 : 1);
        ASSERT_TRUE(Load(loaded, Save(saved)));
        EXPECT_EQ(loaded.RumbleOn(), on);
    }
}

TEST(FrameworkSettingsTest, MissingOrForeignFileKeepsDefaultsAndNoVolumeKeys) {
    Framework framework;
    // An empty buffer and a chunk of another type are both rejected, leaving the default volumes
    // of 100 and 80.
    EXPECT_FALSE(Load(framework, ByteBuffer()));
    NRV::IO::Chunk other;
    other.SetType(0x1001);
    EXPECT_FALSE(Load(framework, other.ToBuffer()));
    EXPECT_EQ(framework.EffectsVolume(), 100);
    EXPECT_EQ(framework.MusicVolume(), 80);
    // Defaults do not create keys, so no "FX.Volume" setting exists after a failed load.
    EXPECT_EQ(framework.GetString("FX.Volume"), "");
}

TEST(FrameworkSettingsTest, DamagedFileLoadsWhatItCanAndReadsZerosForTheRest) {
    Framework saved;
    saved.DisplayMode() = {800, 600, 4, false};
    ByteBuffer full = Save(saved);
    // Cut inside the width: the width reads as 0 (the default mode is used
    // later), the volumes survive.
    for (std::uint32_t cut = 7; cut < full.Size(); ++cut) {
        Framework loaded;
        ByteBuffer damaged = full.SubBuffer(0, cut);
        // A truncated payload still loads and returns true.
        ASSERT_TRUE(Load(loaded, damaged)) << cut;
        if (cut >= 6 + 12) {
            EXPECT_EQ(loaded.MusicVolume(), 80) << cut;
        }
        if (cut < 6 + 32) {
            EXPECT_EQ(loaded.DisplayMode().Width, 0) << cut;
        }
    }
}

TEST(FrameworkSettingsTest, HugePairCountInAShortFileEndsQuickly) {
    NRV::IO::Chunk chunk;
    chunk.SetType(Framework::SETTINGS_CHUNK);
    // A huge pair count followed by only eight bytes. Loading must stop at the end of the data
    // instead of looping for the count, and the effects volume reads as 0.
    chunk.Payload() = ByteBuffer("FFFFFFFF0100000002000000");
    Framework framework;
    EXPECT_TRUE(Load(framework, chunk.ToBuffer()));
    EXPECT_EQ(framework.EffectsVolume(), 0);
}

TEST(FrameworkSettingsTest, VolumeSettingsReachTheFramework) {
    Framework framework;
    framework.SetString("Music.Volume", "50");
    // String values are parsed as numbers, including hexadecimal, so "0x20" gives 32.
    framework.SetString("FX.Volume", "0x20");
    EXPECT_EQ(framework.MusicVolume(), 50);
    EXPECT_EQ(framework.EffectsVolume(), 32);
}

TEST(FrameworkCommandLineTest, QuotesJoinWordsAndDisappear) {
    // Whitespace runs separate words and produce no empty words. Quotes group words, even in the
    // middle of one, and are removed, so a"b c" becomes "ab c".
    EXPECT_EQ(NRV::Gamebase::SplitCommandLine(R"(-w  /log:Input.Full "my level" a"b c")"),
              (std::vector<std::string>{"-w", "/log:Input.Full", "my level", "ab c"}));
    EXPECT_TRUE(NRV::Gamebase::SplitCommandLine("   ").empty());
}

TEST(FrameworkProjectTest, SettingsFolderThatCannotBeMadeIsNamedWithItsErrorCode) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("framework_project_" + std::to_string(getpid()));
    fs::create_directories(root);
    // A plain file stands where the first folder of the settings path must go, so creating that
    // folder fails.
    std::ofstream(root / "NRV Games") << "a file where the folder belongs";
    // The variable is saved so it can be restored afterwards; an unset variable is saved as empty.
    std::string oldHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    {
        NRV::DebugCapture capture;
        Framework framework;
        // The backslash separates folder levels; the failure names the first level under
        // XDG_DATA_HOME.
        EXPECT_FALSE(framework.SetProject("Tinmarch.assetproject", "NRV Games\\Tinmarch"));
        // 0x14: ENOTDIR, for the file standing where the first folder belongs.
        EXPECT_TRUE(capture.Contains("Win::Util::CreateSubDir  Failed to create directory " +
                                     (root / "NRV Games").string() + " (14)\n"));
    }
    // An empty saved value means the variable is removed rather than set back to an empty string.
    if (oldHome.empty()) {
        unsetenv("XDG_DATA_HOME");
    } else {
        setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
    }
    fs::remove_all(root);
}

class FrameworkPluginTest : public ::testing::Test {
protected:
    // Releasing in TearDown unregisters the sound from the global registry before the next test.
    void TearDown() override { framework.ReleasePlugins(); }
    Framework framework;
};

TEST_F(FrameworkPluginTest, SoundThatFailsToInitialiseIsReplacedByTheNullSound) {
    // When initialisation fails, the call returns null, but Sound() switches to the null-sound
    // singleton, which is not registered.
    EXPECT_EQ(framework.LoadSound("fake_sound_fails"), nullptr);
    EXPECT_EQ(framework.Sound(), &Zandrel::XNullSound::Instance());
    EXPECT_EQ(NRV::Service::Environment::Instance().GetService("Sound"), nullptr);
}

TEST_F(FrameworkPluginTest, SoundLibraryWithoutTheExportLeavesNoSound) {
    EXPECT_EQ(framework.LoadSound("fake_no_export"), nullptr);
    // When the library lacks the export, Sound() stays null and no null-sound object is put in its
    // place.
    EXPECT_EQ(framework.Sound(), nullptr);
}

TEST_F(FrameworkPluginTest, LoadedSoundIsRegistered) {
    Zandrel::XSound* sound = framework.LoadSound("fake_sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(NRV::Service::Environment::Instance().GetService("Sound"), sound);
    framework.ReleasePlugins();
    EXPECT_EQ(NRV::Service::Environment::Instance().GetService("Sound"), nullptr);
}

TEST_F(FrameworkPluginTest, MissingMusicLibraryGivesTheNullMusic) {
    EXPECT_EQ(framework.LoadMusic("no_such_music"), nullptr);
    ASSERT_EQ(framework.Music(), &Zandrel::XNullMusic::Instance());
    // The null music object exists so callers can play without checking, and its Play reports
    // failure.
    EXPECT_FALSE(framework.Music()->Play("sounds/title.mid.ogg"));
}

TEST_F(FrameworkPluginTest, MissingRendererMakesStartUpFail) {
    framework.rendererLibrary = "no_such_renderer";
    framework.inputLibrary = "fake_input";
    framework.soundLibrary = "fake_sound";
    framework.musicLibrary = "fake_music";
    // A missing renderer fails the whole start-up even though the other libraries are present.
    EXPECT_FALSE(framework.InitPlugins());
    EXPECT_EQ(framework.Renderer(), nullptr);
}

TEST_F(FrameworkPluginTest, StartUpWithEveryPluginUsesTheDefaultMode) {
    framework.rendererLibrary = "fake_renderer";
    framework.inputLibrary = "fake_input";
    framework.soundLibrary = "fake_sound";
    framework.musicLibrary = "fake_music";
    ASSERT_TRUE(framework.InitPlugins());
    // The saved display mode is zero by default, so start-up replaces it with 640 by 480, format
    // 4, windowed.
    EXPECT_EQ(framework.DisplayMode().Width, 640);
    EXPECT_EQ(framework.DisplayMode().Height, 480);
    EXPECT_EQ(framework.DisplayMode().Format, 4);
    EXPECT_FALSE(framework.DisplayMode().Fullscreen);
}

TEST_F(FrameworkPluginTest, DeferredAudioHasNullStandInsUntilStartAudio) {
    framework.rendererLibrary = "fake_renderer";
    framework.inputLibrary = "fake_input";
    framework.soundLibrary = "fake_sound";
    framework.musicLibrary = "fake_music";
    auto& registry = NRV::Service::Environment::Instance();
    // Must come before InitPlugins. Audio then stays on the null objects, with no "Sound"
    // registration, until StartAudio loads the real libraries and registers the sound.
    framework.DeferAudio();
    ASSERT_TRUE(framework.InitPlugins());
    EXPECT_NE(framework.Input(), nullptr);
    EXPECT_EQ(framework.Sound(), &Zandrel::XNullSound::Instance());
    EXPECT_EQ(framework.Music(), &Zandrel::XNullMusic::Instance());
    EXPECT_EQ(registry.GetService("Sound"), nullptr);
    EXPECT_TRUE(framework.AudioDeferred());

    ASSERT_TRUE(framework.StartAudio());
    EXPECT_FALSE(framework.AudioDeferred());
    EXPECT_NE(framework.Sound(), &Zandrel::XNullSound::Instance());
    EXPECT_EQ(registry.GetService("Sound"), framework.Sound());
    EXPECT_NE(framework.Music(), &Zandrel::XNullMusic::Instance());
}

TEST_F(FrameworkPluginTest, WindowedSwitchWinsAndUpperCaseIsNotASwitch) {
    framework.rendererLibrary = "fake_renderer";
    framework.inputLibrary = "fake_input";
    framework.soundLibrary = "fake_sound";
    struct Case {
        const char* commandLine;
        bool fullscreen;
    };
    // Switches accept "-" or "/". "-w" forces windowed whatever its position. Switches are
    // case-sensitive, and "-full" is not read as "-f".
    for (Case c : {Case{"-f", true}, Case{"-w -f", false}, Case{"/f -w", false}, Case{"-F", false},
                   Case{"-full", false}}) {
        // Reset on each pass because InitPlugins may have set fullscreen in the previous case.
        framework.DisplayMode().Fullscreen = false;
        framework.SetCommandLine(c.commandLine);
        ASSERT_TRUE(framework.InitPlugins()) << c.commandLine;
        EXPECT_EQ(framework.DisplayMode().Fullscreen, c.fullscreen) << c.commandLine;
        // Released on each pass so that the next InitPlugins starts from nothing.
        framework.ReleasePlugins();
    }
}

} // namespace
