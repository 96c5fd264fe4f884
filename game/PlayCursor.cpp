/*
 * Keeps the pointer's last window and world points alongside a cell cursor with a glide position
 * in world pixels; cursorLeads_ picks which of them Preview reports. Step and Glide first take
 * over from the pointer, then move the cursor and clamp it to the grid of 32-pixel cells.
 * HeldRepeat counts repeat steps from elapsed time.
 */
#include "game/PlayCursor.h"

#include <algorithm>
#include <cmath>

namespace TM {

namespace {

constexpr std::int32_t CELL = 32;

} // namespace

bool PlayCursor::PointerAt(Point window, Point world) {
    pointerWorld_ = world;
    // The first report always counts as movement, which hands the lead to the mouse.
    const bool moved =
        !pointerSeen_ || window.X != pointerWindow_.X || window.Y != pointerWindow_.Y;
    pointerSeen_ = true;
    pointerMoved_ = moved;
    pointerWindow_ = window;
    if (moved) {
        cursorLeads_ = false;
    }
    return !cursorLeads_;
}

void PlayCursor::PointerOverLevel(bool over) {
    pointerOverLevel_ = over;
}

void PlayCursor::TakeByPointer() {
    cursorLeads_ = false;
}

void PlayCursor::TakeOver(std::int32_t columns, std::int32_t rows) {
    if (cursorLeads_) {
        return;
    }
    cursorLeads_ = true;
    // Starts on the cell holding the pointer's world point, clamped in case the pointer is off the
    // grid.
    cell_ = {CellOf(pointerWorld_.X, CELL), CellOf(pointerWorld_.Y, CELL)};
    Clamp(columns, rows);
}

void PlayCursor::Clamp(std::int32_t columns, std::int32_t rows) {
    // Allows at least one cell in each direction. With 10 columns, X stays in 0..9 and the glide
    // moves to 9*32+16 = 304, the middle of the cell.
    cell_.X = std::clamp(cell_.X, 0, std::max(columns, 1) - 1);
    cell_.Y = std::clamp(cell_.Y, 0, std::max(rows, 1) - 1);
    glideX_ = float(cell_.X * CELL + CELL / 2);
    glideY_ = float(cell_.Y * CELL + CELL / 2);
}

void PlayCursor::Step(int dx, int dy, std::int32_t columns, std::int32_t rows) {
    TakeOver(columns, rows);
    cell_.X += std::clamp(dx, -1, 1);
    cell_.Y += std::clamp(dy, -1, 1);
    Clamp(columns, rows);
}

void PlayCursor::Glide(float dx, float dy, std::int32_t columns, std::int32_t rows) {
    // Non-finite deltas are ignored, so NaN never reaches the clamp or the cell.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    TakeOver(columns, rows);
    // With 10 columns, right is 319, and 319 / 32 = 9 keeps the derived cell on the grid.
    const float right = float(std::max(columns, 1) * CELL) - 1.0f;
    const float bottom = float(std::max(rows, 1) * CELL) - 1.0f;
    glideX_ = std::clamp(glideX_ + dx, 0.0f, right);
    glideY_ = std::clamp(glideY_ + dy, 0.0f, bottom);
    cell_ = {std::int32_t(glideX_) / CELL, std::int32_t(glideY_) / CELL};
}

Point PlayCursor::Preview() const {
    if (!cursorLeads_) {
        return pointerWorld_;
    }
    return {std::int32_t(glideX_), std::int32_t(glideY_)};
}

int HeldRepeat::Update(bool held, float seconds) {
    if (!held) {
        held_ = false;
        return 0;
    }
    if (!held_) {
        held_ = true;
        wait_ = DELAY;
        return 1;
    }
    // Example: a 0.5 s frame after the press leaves wait_ at -0.15. Two intervals lift it to 0.03,
    // so the frame gives two steps.
    wait_ -= seconds;
    int steps = 0;
    // A long frame makes up the steps it covered, but never floods.
    while (wait_ <= 0.0f && steps < 8) {
        wait_ += INTERVAL;
        ++steps;
    }
    return steps;
}

} // namespace TM
