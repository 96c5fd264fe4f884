#pragma once

// How the logical client area (the size the game draws, 640 x 480 by
// default) sits inside the real window the player may resize, maximise or
// make full screen. The window owns one mapping; mouse coordinates go
// through it to client coordinates, and the renderer reads it to place its
// picture.
//
// Two ways to scale (Scaling): Whole takes the largest whole number at which
// the client fits the real window, so pixels stay sharp; only a window
// smaller than the client gets the largest fractional scale below 1. Fill
// takes the largest scale, fractional too, at which the client fits, so the
// picture fills the window in one direction keeping its aspect (the renderer
// smooths such a picture). Either way the picture is centred and the rest
// of the window is border (letterbox). Points on the border or outside the
// window map to client coordinates outside 0..width-1 / 0..height-1, as
// Windows reports a point outside a window's client area.

namespace Platform {

enum class Scaling : int { Whole = 0, Fill = 1 };

struct ClientMapping {
    int clientWidth = 0;
    int clientHeight = 0;
    int realWidth = 0;
    int realHeight = 0;
    double scale = 1.0;
    // The picture's rectangle in real window pixels.
    int viewX = 0;
    int viewY = 0;
    int viewWidth = 0;
    int viewHeight = 0;

    // Sizes below 1 are taken as 1.
    static ClientMapping Compute(int clientWidth, int clientHeight, int realWidth, int realHeight,
                                 Scaling scaling = Scaling::Whole);
    // The picture is drawn at a scale that is not a whole number.
    bool Fractional() const;

    // Real window pixel to client coordinate (rounded toward minus infinity).
    void RealToClient(int realX, int realY, int& clientX, int& clientY) const;
    // Client coordinate to the real window pixel of its top left corner.
    void ClientToReal(int clientX, int clientY, int& realX, int& realY) const;

    bool operator==(const ClientMapping&) const = default;
};

} // namespace Platform
