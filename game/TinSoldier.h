#pragma once

// A red or blue soldier. It falls, walks one pixel per logic step in the
// direction it faces, climbs any rise of one pixel per pixel by a diagonal
// step, turns at anything higher, and leaves the level at the first step it
// stands overlapping an exit of its own colour.
//
// Animations are found by names built from the colour: "Unit.TinSoldier"
// + ".Red" or ".Blue" + ".L" / ".R" while walking and + ".Stand.L" /
// ".Stand.R" after a fall of three pixels or more and after a reset.

#include "game/Unit.h"

namespace TM {

class TinSoldier : public Unit {
public:
    explicit TinSoldier(bool red);

    void Step(Level& level) override;
    void RestoreStart() override;
    std::unique_ptr<Unit> Clone() const override;

    const std::string& WalkAnimation() const;
    const std::string& StandAnimation() const;

    std::uint8_t Red = 1;
    std::string ColorSuffix;

private:
    // Built once: the names are asked for on every logic step.
    std::string walkLeft_;
    std::string walkRight_;
    std::string standLeft_;
    std::string standRight_;

protected:
    TinSoldier(const TinSoldier&) = default;
};

} // namespace TM
