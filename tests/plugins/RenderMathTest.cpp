/*
 * Checks the row-vector matrix helpers: the order of composition, inversion of a regular and a
 * singular matrix, the cross product and normalisation.
 */
#include "plugins/RenderMath.h"

#include <gtest/gtest.h>

namespace {

using Zandrel::Matrix4;
using Zandrel::Vector3;

// Translation sits in row 3 because points are row vectors multiplied on the left, p * M.
Matrix4 Translation(float x, float y, float z) {
    Matrix4 m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix4 Scale(float x, float y, float z) {
    Matrix4 m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

TEST(RenderMathTest, RowVectorsApplyTheLeftMatrixFirst) {
    // Scale then translate: (1, 2, 3) -> (2, 4, 6) -> (12, 24, 36).
    Matrix4 m = Scale(2, 2, 2) * Translation(10, 20, 30);
    EXPECT_EQ(Zandrel::TransformCoord({1, 2, 3}, m), (Vector3{12, 24, 36}));
}

TEST(RenderMathTest, InverseUndoesTheTransform) {
    // Non-uniform scale and a negative offset make sure inversion handles each axis separately.
    Matrix4 m = Scale(2, 4, 1) * Translation(-320, 240, 5);
    Vector3 p = Zandrel::TransformCoord({7, -3, 2}, m);
    Vector3 back = Zandrel::TransformCoord(p, Zandrel::Inverse(m));
    EXPECT_NEAR(back.x, 7, 1e-4);
    EXPECT_NEAR(back.y, -3, 1e-4);
    EXPECT_NEAR(back.z, 2, 1e-4);
}

TEST(RenderMathTest, SingularMatrixInvertsToIdentity) {
    // Scale 0 on x makes the matrix singular. Inverse must then return the identity instead of
    // infinities or NaNs.
    EXPECT_EQ(Zandrel::Inverse(Scale(0, 1, 1)), Matrix4::Identity());
}

TEST(RenderMathTest, CrossProductFollowsTheRightHandRule) {
    EXPECT_EQ(Zandrel::Cross({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
    // (0, 3, 4) has length 5, so it becomes (0, 0.6, 0.8), compared with exact float equality.
    EXPECT_EQ(Zandrel::Normalise({0, 3, 4}), (Vector3{0, 0.6f, 0.8f}));
}

} // namespace
