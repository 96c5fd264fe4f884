#pragma once

// A camera placed by eye point, target point and up vector, and the
// orthographic projection the level view uses. Both build left-handed
// matrices for row vectors (translation in the fourth row), the layout the
// renderer takes in SetTransform.

#include "plugins/RenderMath.h"

namespace TM {

class XCamera {
public:
    void SetEye(Zandrel::Vector3 eye) { eye_ = eye; }
    void SetTarget(Zandrel::Vector3 target) { target_ = target; }
    void SetUp(Zandrel::Vector3 up) { up_ = up; }

    // The left-handed look-at matrix: z towards the target, x = up x z.
    Zandrel::Matrix4 ViewMatrix() const {
        using namespace Zandrel;
        Vector3 zAxis = Normalise(target_ - eye_);
        Vector3 xAxis = Normalise(Cross(up_, zAxis));
        Vector3 yAxis = Cross(zAxis, xAxis);
        Matrix4 view;
        view.m[0][0] = xAxis.x;
        view.m[0][1] = yAxis.x;
        view.m[0][2] = zAxis.x;
        view.m[1][0] = xAxis.y;
        view.m[1][1] = yAxis.y;
        view.m[1][2] = zAxis.y;
        view.m[2][0] = xAxis.z;
        view.m[2][1] = yAxis.z;
        view.m[2][2] = zAxis.z;
        view.m[3][0] = -Dot(xAxis, eye_);
        view.m[3][1] = -Dot(yAxis, eye_);
        view.m[3][2] = -Dot(zAxis, eye_);
        return view;
    }

private:
    Zandrel::Vector3 eye_{0, 0, 0};
    Zandrel::Vector3 target_{0, 0, 1};
    Zandrel::Vector3 up_{0, 1, 0};
};

// Left-handed orthographic projection of the box left..right, bottom..top,
// nearZ..farZ onto x and y -1..1 and z 0..1.
inline Zandrel::Matrix4 OrthoOffCenterLH(float left, float right, float bottom, float top,
                                         float nearZ, float farZ) {
    Zandrel::Matrix4 projection;
    projection.m[0][0] = 2.0f / (right - left);
    projection.m[1][1] = 2.0f / (top - bottom);
    projection.m[2][2] = 1.0f / (farZ - nearZ);
    projection.m[3][0] = (left + right) / (left - right);
    projection.m[3][1] = (top + bottom) / (bottom - top);
    projection.m[3][2] = nearZ / (nearZ - farZ);
    return projection;
}

} // namespace TM
