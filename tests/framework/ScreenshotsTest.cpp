/*
 * Checks Screenshots, which asks a renderer to save its picture as shotN.tga in a folder, counts
 * the saved shots and shows a timed note naming the file. Take saves, Update counts the note's
 * time down, and Draw paints the note over a band. The fixture gives each test a fresh folder, a
 * renderer whose calls can be read back, and a font.
 */
#include "framework/Screenshots.h"

#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using NRV::Gamebase::Screenshots;

// Records the save call like its base, then reports failure, so a refused save can be tested.
class RefusingRenderer : public Testkit::RecordingRenderer {
public:
    bool SaveScreenshot(const std::string& fileName) override {
        RecordingRenderer::SaveScreenshot(fileName);
        return false;
    }
};

class ScreenshotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart; anything left by an earlier run with the same
        // id is removed first.
        folder = fs::temp_directory_path() / ("screenshots-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Shot(int number) const {
        return (folder / ("shot" + std::to_string(number) + ".tga")).string();
    }

    fs::path folder;
    Testkit::RecordingRenderer renderer;
    Testkit::RecordedFont font;
};

TEST_F(ScreenshotsTest, ShotsOfEarlierRunsAreKept) {
    // shot1 and shot3 already exist, so Take fills the gap with shot2 and then goes on to shot4;
    // neither earlier file is written over.
    std::ofstream(Shot(1)) << "earlier";
    std::ofstream(Shot(3)) << "earlier";
    Screenshots shots;
    EXPECT_TRUE(shots.Take(renderer, folder.string(), "Saved:"));
    EXPECT_TRUE(shots.Take(renderer, folder.string(), "Saved:"));
    auto calls = renderer.CallsNamed("SaveScreenshot");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Text, Shot(2));
    EXPECT_EQ(calls[1].Text, Shot(4));
    EXPECT_EQ(shots.Count(), 2);
}

TEST_F(ScreenshotsTest, NoteNamesTheFileForItsTimeOnly) {
    Screenshots shots;
    ASSERT_TRUE(shots.Take(renderer, folder.string(), "Bildschirmfoto gespeichert:"));
    const std::string note = "Bildschirmfoto gespeichert: " + Shot(1);
    EXPECT_EQ(shots.Note(), note);
    // 0.1 s short of NOTE_SECONDS keeps the note showing; the further 0.2 s below passes its
    // lifetime and clears it.
    shots.Update(Screenshots::NOTE_SECONDS - 0.1f);
    shots.Draw(renderer, &font, 480);
    auto drawn = renderer.CallsNamed("DrawText");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Text, note);
    EXPECT_LT(drawn[0].Numbers[1], 480.0);
    EXPECT_EQ(renderer.CallsNamed("DrawBox").size(), 1u); // the band behind it

    shots.Update(0.2f);
    EXPECT_EQ(shots.Note(), "");
    renderer.ClearCalls();
    shots.Draw(renderer, &font, 480);
    EXPECT_TRUE(renderer.CallsNamed("DrawText").empty());
}

// A refused save leaves no note and does not use up its number: the next good save still writes
// shot1.
TEST_F(ScreenshotsTest, FailedShotShowsNoNoteAndKeepsItsNumber) {
    RefusingRenderer refusing;
    Screenshots shots;
    EXPECT_FALSE(shots.Take(refusing, folder.string(), "Saved:"));
    EXPECT_EQ(shots.Note(), "");
    EXPECT_EQ(shots.Count(), 0);
    EXPECT_TRUE(shots.Take(renderer, folder.string(), "Saved:"));
    EXPECT_EQ(renderer.CallsNamed("SaveScreenshot").at(0).Text, Shot(1));
}

} // namespace
