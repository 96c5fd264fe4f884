/*
 * Fits a fixed logical client size into a real window: Compute picks a scale and a centred picture
 * rectangle once. RealToClient and ClientToReal then read those fields to move points between real
 * window pixels and client coordinates.
 */
#include "platform/ClientMapping.h"

#include <algorithm>
#include <cmath>

namespace Platform {

ClientMapping ClientMapping::Compute(int clientWidth, int clientHeight, int realWidth,
                                     int realHeight, Scaling scaling) {
    ClientMapping m;
    m.clientWidth = std::max(clientWidth, 1);
    m.clientHeight = std::max(clientHeight, 1);
    m.realWidth = std::max(realWidth, 1);
    m.realHeight = std::max(realHeight, 1);
    // For 640 x 480 in 1920 x 1080 this is min(3, 2) = 2. Under Fill the other branch gives min(3,
    // 2.25) = 2.25, a 1440 x 1080 picture at x = 240.
    int whole = std::min(m.realWidth / m.clientWidth, m.realHeight / m.clientHeight);
    // A whole factor of 0 means the window is smaller than the client, so Whole also takes the
    // fractional scale below 1.
    if (whole >= 1 && scaling == Scaling::Whole) {
        m.scale = whole;
    } else {
        m.scale =
            std::min(double(m.realWidth) / m.clientWidth, double(m.realHeight) / m.clientHeight);
    }
    // The rounded size is capped at the window size. With scale 2 the picture is 1280 x 960,
    // placed at (320, 60).
    m.viewWidth = std::min(m.realWidth, int(std::lround(m.clientWidth * m.scale)));
    m.viewHeight = std::min(m.realHeight, int(std::lround(m.clientHeight * m.scale)));
    m.viewX = (m.realWidth - m.viewWidth) / 2;
    m.viewY = (m.realHeight - m.viewHeight) / 2;
    return m;
}

bool ClientMapping::Fractional() const {
    return scale != std::floor(scale);
}

void ClientMapping::RealToClient(int realX, int realY, int& clientX, int& clientY) const {
    clientX = int(std::floor((realX - viewX) / scale));
    clientY = int(std::floor((realY - viewY) / scale));
    // A rounded picture size must not push a point of the picture off the client.
    if (realX >= viewX && realX < viewX + viewWidth) {
        clientX = std::clamp(clientX, 0, clientWidth - 1);
    }
    if (realY >= viewY && realY < viewY + viewHeight) {
        clientY = std::clamp(clientY, 0, clientHeight - 1);
    }
}

void ClientMapping::ClientToReal(int clientX, int clientY, int& realX, int& realY) const {
    realX = viewX + int(std::lround(clientX * scale));
    realY = viewY + int(std::lround(clientY * scale));
}

} // namespace Platform
