// When the early window is opened at all (the real window is tested in
// EarlyWindowXvfbTest).

#include "platform/EarlyWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Platform::EarlyWindow;

TEST(EarlyWindowTest, HeadlessRunsOpenNothing) {
    // ctest runs every test on SDL's dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(EarlyWindow::Open(640, 480, "Tinmarch"));
    EXPECT_EQ(EarlyWindow::Take(640, 480, "Tinmarch"), nullptr);
}

} // namespace
