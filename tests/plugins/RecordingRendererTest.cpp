/*
 * Tests the recording renderer. Its unproject matrix, built from a level-style projection and
 * view, must map window pixels back to world pixels. Each call it receives must be logged by name,
 * with its text and numeric arguments kept apart.
 */
#include "tests/testkit/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

using Zandrel::Matrix4;

// The level camera at zoom 1 looking at the window's own pixels:
// x' = x, y' = 480 - y, and an orthographic 640 x 480 projection.
Matrix4 LevelView() {
    Matrix4 v;
    v.m[1][1] = -1;
    v.m[2][2] = -1;
    v.m[3][1] = 480;
    // z is flipped and moved by 5, so world z 0 becomes 5. The projection's 1/100 depth scale then
    // puts it at 0.05, inside the depth range.
    v.m[3][2] = 5;
    return v;
}

Matrix4 LevelProjection() {
    Matrix4 p;
    p.m[0][0] = 2.0f / 640;
    p.m[1][1] = 2.0f / 480;
    p.m[2][2] = 1.0f / 100;
    p.m[3][0] = -1;
    p.m[3][1] = -1;
    return p;
}

TEST(RecordingRendererTest, UnprojectTurnsWindowPixelsBackIntoWorldPixels) {
    Testkit::RecordingRenderer renderer;
    Matrix4 unproject;
    renderer.BuildUnprojectMatrix(unproject, LevelProjection(), LevelView());
    Zandrel::Vector3 world = renderer.TransformPoint({100, 50, 0}, unproject);
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 50, 1e-3);
}

TEST(RecordingRendererTest, RecordsCallsWithTheirArguments) {
    Testkit::RecordingRenderer renderer;
    renderer.SetState(22, 25);
    // 0xFFFFFFFF is kept as a double, which holds it exactly, so the vector comparison below is
    // exact.
    renderer.DrawText(renderer.CreateDefaultFont(), 4, 450, "quit", 0xFFFFFFFF, 0);
    auto texts = renderer.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "quit");
    EXPECT_EQ(texts[0].Numbers, (std::vector<double>{4, 450, 0xFFFFFFFF, 0}));
    // The first recorded call is SetState, with its two arguments in Numbers and nothing else.
    EXPECT_EQ(renderer.Calls().front().Numbers, (std::vector<double>{22, 25}));
}

} // namespace
