// A monkey: 20,000 frames of random mouse moves, clicks, wheel notches, keys
// and typed text through every state. The program must neither crash nor
// quit before the frame limit, and under the sanitizers must end without a
// report or a leak.
//
// The seed is fixed, so that the test run is repeatable and the states the
// test expects reached are reached every time; TINMARCH_MONKEY_SEED=<seed>
// runs another one (a failing run prints its seed).
//
// Only the title and the level-done screens quit, by Escape or the title's
// "Quit" button: the monkey never clicks that button, and presses Escape
// only right after a P with quiet frames around both, since P leaves those
// two screens for the game.

#include "GameRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>

namespace E2E {
namespace {

constexpr int kFrames = 20000;
// A g++ build took nearly 9 minutes on a busy machine: most of it waiting,
// not drawing, in some states.
constexpr int kTimeLimitSeconds = 1800;

// Chosen because its run visits every state, the title more than once.
constexpr std::uint32_t kDefaultSeed = 1;

class Monkey {
public:
    explicit Monkey(std::uint32_t seed) : random_(seed) {}

    std::string Script() {
        for (int frame = 1; frame < kFrames - 20;) {
            frame = Act(frame);
        }
        return script_;
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void Line(int frame, const std::string& action) {
        script_ += std::to_string(frame) + " " + action + "\n";
    }

    // The title's "Quit" button, which would end the run early.
    static bool OnQuit(int x, int y) { return x >= 476 && x < 614 && y >= 424 && y < 466; }

    std::string Point() {
        int x = 0;
        int y = 0;
        do {
            x = Below(640);
            y = Below(480);
        } while (OnQuit(x, y));
        return std::to_string(x) + " " + std::to_string(y);
    }

    // Plays one thing from this frame on; the next free frame.
    int Act(int frame) {
        static const char* const kKeys[] = {
            "P",  "N",    "E",         "O",      "M",    "Tab", "Left",     "Right",
            "Up", "Down", "F2",        "F4",     "A",    "Q",   "Z",        "7",
            "1",  "0",    "Backspace", "Delete", "Home", "End", "Keypad 7", "Left Shift"};
        const int roll = Below(100);
        if (roll < 35) {
            Line(frame, "move " + Point());
        } else if (roll < 55) {
            const std::string button = Below(3) == 0 ? "right" : "left";
            const std::string at = Point();
            Line(frame, "down " + button + " " + at);
            Line(frame + 1 + Below(3), "up " + button + " " + at);
            frame += 4;
        } else if (roll < 60) {
            const int notches = 1 + Below(3);
            Line(frame, "wheel " + std::to_string(Below(2) == 0 ? notches : -notches));
        } else if (roll < 80) {
            // A press and release within one frame as well as a short hold.
            const std::string key = kKeys[Below(std::size(kKeys))];
            if (Below(4) == 0) {
                Line(frame, "key " + key);
            } else {
                Line(frame, "keydown " + key);
                frame += 2;
                Line(frame, "keyup " + key);
            }
        } else if (roll < 85) {
            std::string text;
            for (int n = 1 + Below(8); n > 0; --n) {
                text += "abcdefF0123456789 xyz"[Below(21)];
            }
            Line(frame, "text " + text);
        } else if (roll < 92) {
            // Escape, and Return and Space, which may press the title's
            // focused "Quit", only from outside the title: see the file's
            // comment.
            static const char* const kGuarded[] = {"Escape", "Return", "Space", "Keypad Enter"};
            const std::string key = kGuarded[Below(std::size(kGuarded))];
            frame += 6;
            Line(frame, "keydown P");
            Line(frame + 2, "keyup P");
            frame += 8;
            Line(frame, "keydown " + key);
            Line(frame + 2, "keyup " + key);
            frame += 8;
        } else if (roll < 96) {
            // A title button (Play, Editor, Options), so that every state is
            // reached now and then; half the time after a way back to the
            // title that works from most states: P (title and level-done to
            // the game), Escape (the game to its options, the editor to the
            // title) and the options' "back to menu" button.
            if (Below(2) == 0) {
                frame += 6;
                Line(frame, "keydown P");
                Line(frame + 2, "keyup P");
                frame += 8;
                Line(frame, "keydown Escape");
                Line(frame + 2, "keyup Escape");
                frame += 8;
                Line(frame, "down left 243 393");
                Line(frame + 1, "up left 243 393");
                frame += 8;
            }
            const int x = 95 + 150 * Below(3);
            Line(frame, "down left " + std::to_string(x) + " 445");
            Line(frame + 1, "up left " + std::to_string(x) + " 445");
            frame += 2;
        } else {
            // Keys held for a while, so that auto-repeat and held arrows run.
            const char* key = Below(2) == 0 ? "Left" : "Down";
            Line(frame, std::string("keydown ") + key);
            frame += 5 + Below(30);
            Line(frame, std::string("keyup ") + key);
        }
        return frame + 1 + Below(8);
    }

    std::mt19937 random_;
    std::string script_;
};

std::uint32_t Seed() {
    if (const char* given = std::getenv("TINMARCH_MONKEY_SEED")) {
        return std::uint32_t(std::strtoul(given, nullptr, 10));
    }
    return kDefaultSeed;
}

TEST(MonkeyTest, RandomInputThroughEveryStateEndsCleanlyAtTheFrameLimit) {
    const std::uint32_t seed = Seed();
    std::printf("monkey seed %u (TINMARCH_MONKEY_SEED=%u replays it)\n", seed, seed);
    RecordProperty("seed", std::to_string(seed));
    GameRun run("monkey");
    const std::string script = run.WriteFile("monkey.txt", Monkey(seed).Script());
    const std::string last = std::to_string(kFrames);
    GameResult result = run.Run({"--fixed-step", "0.02", "--frames", last, "--script", script,
                                 "--screenshot", last, "last.tga", "--trace"},
                                kTimeLimitSeconds);
    EXPECT_EQ(result.exitCode, 0) << "seed " << seed << "\n" << result.errors;
    // Only a run that reached its last frame has its screenshot.
    EXPECT_TRUE(std::filesystem::exists(run.Path("last.tga"))) << "seed " << seed;
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                               "runtime error:", "ERROR: UndefinedBehaviorSanitizer"}) {
        EXPECT_EQ(result.errors.find(report), std::string::npos) << "seed " << seed << "\n"
                                                                 << result.errors;
    }
    for (const char* state : {"GSGame", "GSOptions", "GSEdit"}) {
        EXPECT_TRUE(result.Traced(std::string("App.StateInitialized ") + state))
            << state << " not reached, seed " << seed;
    }
    EXPECT_GE(result.TracedWith("App.StateInitialized GSMenu").size(), 2u)
        << "never back at the title, seed " << seed;
}

} // namespace
} // namespace E2E
