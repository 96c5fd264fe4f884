/*
 * Moves one soldier per logic step. Step leaves the soldier at an exit of its colour. Otherwise,
 * on the ground it walks one pixel, steps diagonally up one pixel, or turns around; in the air it
 * only switches to standing after a long enough fall. The four animation names are built in the
 * constructor, and the two accessors pick one of them by facing.
 */
#include "game/TinSoldier.h"

#include "game/Level.h"

namespace TM {

namespace {

// A soldier that has fallen this many pixels shows its standing animation;
// shorter drops happen while walking down slopes.
constexpr std::int32_t FALL_ANIMATION_PIXELS = 3;

} // namespace

// ColorSuffix is declared before the private name members, so it is already built when they use
// it.
TinSoldier::TinSoldier(bool red)
    : Red(red ? 1 : 0), ColorSuffix(red ? ".Red" : ".Blue"),
      walkLeft_("Unit.TinSoldier" + ColorSuffix + ".L"),
      walkRight_("Unit.TinSoldier" + ColorSuffix + ".R"),
      standLeft_("Unit.TinSoldier" + ColorSuffix + ".Stand." + "L"),
      standRight_("Unit.TinSoldier" + ColorSuffix + ".Stand." + "R") {}

const std::string& TinSoldier::WalkAnimation() const {
    return FacingLeft ? walkLeft_ : walkRight_;
}

const std::string& TinSoldier::StandAnimation() const {
    return FacingLeft ? standLeft_ : standRight_;
}

void TinSoldier::Step(Level& level) {
    Unit::Step(level);
    if (OnGround) {
        // The exit is checked before moving, so a soldier touching its exit leaves without taking
        // another step.
        if (level.TouchesUnitOfType(*this, Red ? UnitExitRed : UnitExitBlue)) {
            Dead = 1;
            level.SoldierArrived();
            return;
        }
        std::int32_t dx = FacingLeft ? -1 : 1;
        SetAnimation(WalkAnimation());
        std::uint32_t result = 0;
        // The flat step is tried first, then the step one pixel up. A turn uses up the step, so
        // the soldier does not move on that step.
        if (level.CanMove(*this, dx, 0, result)) {
            Position.X = MovedBy(Position.X, dx);
        } else if (level.CanMove(*this, dx, -1, result)) {
            Position.X = MovedBy(Position.X, dx);
            Position.Y = MovedBy(Position.Y, -1);
        } else {
            FacingLeft = FacingLeft ? 0 : 1;
        }
    } else if (FallCount >= FALL_ANIMATION_PIXELS) {
        SetAnimation(StandAnimation());
    }
}

void TinSoldier::RestoreStart() {
    Unit::RestoreStart();
    SetAnimation(StandAnimation());
}

std::unique_ptr<Unit> TinSoldier::Clone() const {
    return std::unique_ptr<Unit>(new TinSoldier(*this));
}

} // namespace TM
