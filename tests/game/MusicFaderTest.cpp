/*
 * Checks how MusicFader drives a music object through crossfades: Play asks for a piece, Update
 * advances a fade value by the frame time and turns it into a volume against the full level it is
 * given, and Resume replays the fader's state onto a music object that arrives late. FakeMusic
 * records each call as a short string, so every test compares the exact order of play, volume,
 * loop and stop requests. A null music object is accepted, and then only the fader's own
 * bookkeeping moves.
 */
#include "game/MusicFader.h"

#include "plugins/XMusic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TM {
namespace {

class FakeMusic : public Zandrel::XMusic {
public:
    bool Initialize(NRV::IEnvironment*, Platform::WindowHandle) override { return true; }
    void Release() override {}
    bool SetVolume(int volume) override {
        calls.push_back("volume " + std::to_string(volume));
        return true;
    }
    bool Play(const std::string& path) override {
        calls.push_back("play " + path);
        return true;
    }
    bool SetLooping(bool looping) override {
        calls.push_back(looping ? "loop" : "once");
        return true;
    }
    void Stop() override { calls.push_back("stop"); }

    std::vector<std::string> calls;
};

class MusicFaderTest : public ::testing::Test {
protected:
    FakeMusic music;
    MusicFader fader;
};

TEST_F(MusicFaderTest, FirstPieceStartsSilentAndRisesToFullVolumeOverOneSecond) {
    fader.Play(&music, "sounds/title.mid.ogg");
    EXPECT_EQ(music.calls,
              (std::vector<std::string>{"play sounds/title.mid.ogg", "volume 0", "loop"}));
    music.calls.clear();
    // Fade rises one unit per second and the volume is fade times level: 0.25 s gives 0.25 * 80 =
    // 20, then 0.75 gives 60, then 1.25 clamps to 1.0 and 80, so the fourth update sends nothing.
    fader.Update(&music, 0.25f, 80);
    fader.Update(&music, 0.5f, 80);
    fader.Update(&music, 0.5f, 80);
    fader.Update(&music, 0.5f, 80);
    // Full level reached: no further volume changes.
    EXPECT_EQ(music.calls, (std::vector<std::string>{"volume 20", "volume 60", "volume 80"}));
    EXPECT_EQ(fader.Fade(), 1.0f);
}

TEST_F(MusicFaderTest, SamePieceAgainChangesNothing) {
    fader.Play(&music, "a");
    fader.Update(&music, 0.4f, 100);
    music.calls.clear();
    // Asking again for the piece already playing keeps the fade at 0.4 from the first update.
    fader.Play(&music, "a");
    EXPECT_TRUE(music.calls.empty());
    EXPECT_TRUE(fader.Next().empty());
    EXPECT_FLOAT_EQ(fader.Fade(), 0.4f);
}

TEST_F(MusicFaderTest, NewPieceFadesOldOutThenStartsNewAndFadesIn) {
    fader.Play(&music, "a");
    fader.Update(&music, 1.0f, 100);
    music.calls.clear();

    // The new piece waits as Next while the old one fades down from 1.0: 0.5 s gives volume 50,
    // the next 0.5 s reaches 0, which stops a and plays b, with no volume call after that play.
    fader.Play(&music, "b");
    EXPECT_TRUE(music.calls.empty());
    fader.Update(&music, 0.5f, 100);
    fader.Update(&music, 0.5f, 100);
    EXPECT_EQ(music.calls,
              (std::vector<std::string>{"volume 50", "volume 0", "stop", "play b", "loop"}));
    EXPECT_EQ(fader.Current(), "b");
    EXPECT_TRUE(fader.Next().empty());
    music.calls.clear();
    fader.Update(&music, 0.5f, 100);
    EXPECT_EQ(music.calls, (std::vector<std::string>{"volume 50"}));
}

TEST_F(MusicFaderTest, SecondChangeWithinTheFadeReplacesNextAndRestartsFromFull) {
    fader.Play(&music, "a");
    fader.Update(&music, 1.0f, 100);
    fader.Play(&music, "b");
    fader.Update(&music, 0.75f, 100);
    // After 0.75 s the fade is 0.25; a third piece replaces Next and sets the fade back to 1.0, so
    // a full second passes again before c starts.
    fader.Play(&music, "c");
    EXPECT_EQ(fader.Next(), "c");
    EXPECT_EQ(fader.Fade(), 1.0f);
    music.calls.clear();
    fader.Update(&music, 1.0f, 100);
    EXPECT_EQ(music.calls, (std::vector<std::string>{"volume 0", "stop", "play c", "loop"}));
}

TEST_F(MusicFaderTest, WithoutMusicObjectOnlyTheBookkeepingRuns) {
    fader.Play(nullptr, "a");
    fader.Update(nullptr, 2.0f, 100);
    EXPECT_EQ(fader.Current(), "a");
    EXPECT_EQ(fader.Fade(), 1.0f);
}

TEST_F(MusicFaderTest, MusicArrivingLateStartsTheCurrentPieceAtItsFade) {
    // Resume issues no calls while nothing has been asked for; once the fader holds a piece at
    // fade 0.25, Resume starts it at 0.25 * 80 = 20, not from silence.
    fader.Resume(&music, 80);
    EXPECT_TRUE(music.calls.empty()) << "nothing asked for yet";
    fader.Play(nullptr, "sounds/title.mid.ogg");
    fader.Update(nullptr, 0.25f, 80);
    fader.Resume(&music, 80);
    EXPECT_EQ(music.calls,
              (std::vector<std::string>{"play sounds/title.mid.ogg", "volume 20", "loop"}));
    music.calls.clear();
    fader.Update(&music, 0.25f, 80);
    EXPECT_EQ(music.calls, (std::vector<std::string>{"volume 40"}));
}

} // namespace
} // namespace TM
