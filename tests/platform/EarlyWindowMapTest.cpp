// When the early window is mapped at all.

#include "platform/EarlyWindowMap.h"

#include <gtest/gtest.h>

namespace {

using Platform::EarlyWindowMap;

TEST(EarlyWindowMapTest, MapsOnlyWhereSdlWouldUseX11) {
    struct Case {
        const char* videoDriver;
        const char* display;
        const char* waylandDisplay;
        bool x11;
    };
    // An unset or empty driver with a display counts as X11 unless a non-empty Wayland display is
    // present. "x11" is matched in any case and wins over Wayland. Any other driver, or a list of
    // drivers, does not count. Nothing counts without a non-empty display.
    const Case cases[] = {
        {nullptr, ":0", nullptr, true},
        {"", ":0", "", true},
        {"x11", ":0", nullptr, true},
        {"X11", ":0", "wayland-0", true},
        {"dummy", ":0", nullptr, false},
        {"wayland", ":0", "wayland-0", false},
        {"x11,wayland", ":0", nullptr, false},
        {nullptr, nullptr, nullptr, false},
        {"x11", "", nullptr, false},
        // SDL may take Wayland first when it is there.
        {nullptr, ":0", "wayland-0", false},
    };
    for (const Case& c : cases) {
        // Null fields print as "(unset)" so a failing row can be found; streaming a null char
        // pointer is undefined behaviour.
        EXPECT_EQ(EarlyWindowMap::SdlWouldUseX11(c.videoDriver, c.display, c.waylandDisplay), c.x11)
            << (c.videoDriver ? c.videoDriver : "(unset)") << " "
            << (c.display ? c.display : "(unset)") << " "
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
    }
}

} // namespace
