#pragma once

// Where the play state's preview stands and where a block goes: under the
// mouse pointer, or on the cell cursor that the keyboard and a game
// controller move. Whichever moved last leads; the other follows only when
// it moves again (a mouse button pressed counts as the mouse moving).
//
// The cursor moves on the level's grid, one cell per step (arrow keys, the
// D-pad) or smoothly by world pixels (a stick); it never leaves the grid.
// Taking over from the mouse it starts on the cell under the pointer. Its
// preview point is the middle of its cell, or the point a glide reached.
//
// The pointer reports its window position with its world point; reports
// from a pointer that stood still (the GUI repeats them every frame) leave
// the cursor leading.

#include "game/Geometry.h"

#include <cstdint>

namespace TM {

class PlayCursor {
public:
    // The pointer's report. True when the mouse leads now.
    bool PointerAt(Point window, Point world);
    // Whether the last report came from a pointer that moved.
    bool PointerMoved() const { return pointerMoved_; }
    // Whether the pointer is over the level rather than one of the buttons.
    void PointerOverLevel(bool over);
    // A mouse button was pressed: the mouse leads again.
    void TakeByPointer();

    // Whole cells on a grid of columns x rows (at least one cell each).
    void Step(int dx, int dy, std::int32_t columns, std::int32_t rows);
    // World pixels.
    void Glide(float dx, float dy, std::int32_t columns, std::int32_t rows);

    bool CursorLeads() const { return cursorLeads_; }
    // The world point of the preview and of placing.
    Point Preview() const;
    // Whether a block may be placed at the preview point (false while the
    // leading mouse is over a button).
    bool OverLevel() const { return cursorLeads_ || pointerOverLevel_; }
    Point Cell() const { return cell_; }

private:
    void TakeOver(std::int32_t columns, std::int32_t rows);
    void Clamp(std::int32_t columns, std::int32_t rows);

    Point pointerWindow_{-1, -1};
    Point pointerWorld_;
    bool pointerSeen_ = false;
    bool pointerMoved_ = false;
    bool pointerOverLevel_ = true;
    bool cursorLeads_ = false;
    Point cell_;
    // World position of a glide; the cell follows it.
    float glideX_ = 0.0f;
    float glideY_ = 0.0f;
};

// Turns a held key or button into steps: one at the press, then after
// DELAY seconds one every INTERVAL seconds while it stays held.
class HeldRepeat {
public:
    static constexpr float DELAY = 0.35f;
    static constexpr float INTERVAL = 0.09f;

    // Steps to make this frame.
    int Update(bool held, float seconds);

private:
    bool held_ = false;
    float wait_ = 0.0f;
};

} // namespace TM
