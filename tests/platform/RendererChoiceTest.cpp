/*
 * Checks Platform::IsSoftwareGl, which decides from the GL renderer string whether rendering is
 * done in software.
 */
#include "platform/RendererChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererChoiceTest, SoftwareGlIsToldByItsRendererString) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"zink (LLVMPIPE)", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl", false},
        {"", false},
    };
    // The upper-case name in parentheses shows that the match ignores case; a hardware string that
    // mentions LLVM, and the empty string, must both read as not software.
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::IsSoftwareGl(c.renderer), c.software) << c.renderer;
    }
}

} // namespace
