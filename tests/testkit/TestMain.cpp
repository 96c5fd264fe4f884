// The entry point of every test program: tests run headless on SDL's dummy
// drivers, unless a run on a real display (under Xvfb) asks for the real
// video driver with TINMARCH_TEST_DISPLAY.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("TINMARCH_TEST_DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
