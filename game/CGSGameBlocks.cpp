// The play state's blocks: choosing one with the wheel, placing it and
// taking it back with the mouse, and what is left of each kind.

#include "game/CGSGame.h"
#include "game/PadInput.h"
#include "game/PlayerPlacing.h"
#include "gui/Events.h"
#include "platform/DebugOutput.h"

#include <algorithm>

namespace TM {

namespace {

// The wheel reports notches; anything larger is a broken event, and turning
// through every block a few times is as far as a real turn ever goes.
constexpr int MAX_WHEEL_STEPS = 64;

// Every kind, variant and variant count in this file comes from the standard catalogue reached
// through here.
const BlockCatalogue& Catalogue() {
    return BlockCatalogue::Standard();
}

} // namespace

// An out-of-range kind reads as zero rather than indexing past allowance_.
std::uint32_t CGSGame::Allowance(std::int32_t kind) const {
    return kind >= 0 && kind < BLOCK_KIND_COUNT ? allowance_[kind] : 0;
}

// BlockEmpty and any kind not listed get an empty string, which DrawMessages takes as nothing to
// show.
const char* CGSGame::BlockDescription(std::int32_t kind) {
    switch (kind) {
    case BlockSingle:
        return "A single blocking walkable block";
    case BlockLong:
        return "A long blocking walkable block";
    case BlockDiagonal:
        return "A blocking walkable ramp";
    case BlockLongDiagonal:
        return "A long blocking walkable ramp";
    case BlockBridge:
        return "A blocking walkable bridge block";
    case BlockStairs:
        return "A set of stairs";
    default:
        return "";
    }
}

// An unknown kind or variant falls back to variant 0 of the empty block; the copied definition's
// colour is always replaced with blockColor_.
void CGSGame::SelectBlock(std::int32_t kind, std::int32_t variant) {
    const BlockDef* def = Catalogue().Find(kind, variant);
    if (def == nullptr) {
        def = Catalogue().Find(BlockEmpty, 0);
        variant = 0;
    }
    currentBlock_ = *def;
    currentBlock_.Color = blockColor_;
    currentVariant_ = variant;
}

// Picks the lowest-numbered kind that still has allowance, or the empty block when none has any,
// always at variant 0, and leaves fast mode.
void CGSGame::SelectFirstBlock() {
    std::int32_t kind = BlockEmpty;
    for (std::int32_t k = 0; k < BLOCK_KIND_COUNT; ++k) {
        if (allowance_[k] > 0) {
            kind = k;
            break;
        }
    }
    SelectBlock(kind, 0);
    if (fast_) {
        StopFast();
    }
}

// Walks forward cyclically from the current kind and never re-chooses it: if the walk wraps back
// to the start, the empty block is selected. For example, when only the current kind has stock,
// the result is empty.
void CGSGame::SelectNextKind() {
    const std::int32_t start = currentBlock_.Kind;
    std::int32_t kind = start;
    do {
        kind = (kind + 1) % BLOCK_KIND_COUNT;
    } while (kind != start && allowance_[kind] == 0);
    SelectBlock(kind == start ? BlockEmpty : kind, 0);
}

std::uint32_t CGSGame::BlocksPlaced() const {
    return PlayerPlacing::Placed(level_, allowance_);
}

// The wheel handler relies on this before stepping, because StepWheel's searches only stop at a
// kind with allowance.
bool CGSGame::AnyAllowance() const {
    return std::any_of(std::begin(allowance_), std::end(allowance_),
                       [](std::uint32_t count) { return count > 0; });
}

Point CGSGame::CellUnderMouse() const {
    return {CellOf(mouseWorld_.X, Level::CELL_SIZE), CellOf(mouseWorld_.Y, Level::CELL_SIZE)};
}

// Placing while the empty block is selected takes a block instead: it is recorded as taken and
// plays "Pick".
void CGSGame::ClickLeft() {
    if (!mouseOverLevel_ || watching_) {
        return;
    }
    const Point cell = CellUnderMouse();
    const std::int32_t kind = currentBlock_.Kind;
    const PlayerPlacing::Result placed = PlayerPlacing::Place(
        level_, allowance_, cell, kind, std::uint32_t(currentVariant_), currentBlock_.Color);
    // Only a NoneLeft result is logged; every other failure returns silently.
    if (placed == PlayerPlacing::Result::NoneLeft) {
        NRV::DebugPrint("CGSGame::ClickLeft No block of kind %d left", int(kind));
    }
    if (placed != PlayerPlacing::Result::Placed) {
        return;
    }
    if (kind != BlockEmpty) {
        recorder_.Placed(kind, std::uint32_t(currentVariant_), cell);
    } else {
        recorder_.Taken(cell);
    }
    host_->PlaySound(kind != BlockEmpty ? "Place" : "Pick");
    // Using up the last of a kind moves the selection on to the next stocked kind; after a take,
    // the selection moves on from the empty block.
    if (kind != BlockEmpty) {
        if (allowance_[kind] == 0) {
            currentVariant_ = 0;
            SelectNextKind();
        }
    } else {
        SelectNextKind();
    }
    // Re-applied because the path that keeps the same block never calls SelectBlock.
    currentBlock_.Color = blockColor_;
}

void CGSGame::ClickRight() {
    if (!mouseOverLevel_ || watching_) {
        return;
    }
    // Recording and sound happen only when Take reports that a block was removed.
    if (PlayerPlacing::Take(level_, allowance_, CellUnderMouse())) {
        recorder_.Taken(CellUnderMouse());
        host_->PlaySound("Pick");
    }
}

// Window coordinates become truncated world coordinates; the pad is told of other input only when
// the pointer really moved.
void CGSGame::OnMouseMoved(const GUI::OutputEvent& event) {
    const Point world =
        TruncatedPoint(level_.WindowToWorld({float(event.Param1), float(event.Param2)}));
    cursor_.PointerOverLevel(true);
    cursor_.PointerAt({std::int32_t(event.Param1), std::int32_t(event.Param2)}, world);
    if (cursor_.PointerMoved() && host_->Pad() != nullptr) {
        host_->Pad()->NoteOtherInput();
    }
    FollowCursor();
}

void CGSGame::OnMouseOffLevel(const GUI::OutputEvent&) {
    cursor_.PointerOverLevel(false);
    FollowCursor();
}

void CGSGame::OnMouseWheel(const GUI::OutputEvent& event) {
    if (!AnyAllowance() || watching_) {
        return;
    }
    // The sign gives the direction and the size is the notch count, capped. For example, -3 gives
    // three backward steps and 200 gives 64. A value of 0 gives no steps and no sound.
    const std::intptr_t value = event.Param4;
    const int direction = value > 0 ? 1 : -1;
    const std::intptr_t magnitude = value > 0 ? value : -value;
    const int steps = int(std::min<std::intptr_t>(magnitude, MAX_WHEEL_STEPS));
    for (int i = 0; i < steps; ++i) {
        StepWheel(direction);
    }
    if (steps > 0 && currentBlock_.Kind != BlockEmpty) {
        host_->PlaySound("Rotate");
    }
}

// Forward moves to the next variant, or else to variant 0 of the next stocked kind, which may be
// the same kind again. Backward moves to the previous variant, or else to the last variant of the
// previous stocked kind. For example, a kind with 4 variants at variant 3, stepped forward, goes
// to variant 0 of the next stocked kind.
void CGSGame::StepWheel(int direction) {
    std::int32_t kind = currentBlock_.Kind;
    std::int32_t variant = currentVariant_;
    if (direction > 0) {
        if (std::size_t(variant) + 1 < Catalogue().VariantCount(kind)) {
            ++variant;
        } else {
            variant = 0;
            do {
                kind = (kind + 1) % BLOCK_KIND_COUNT;
            } while (allowance_[kind] == 0);
        }
    } else {
        if (variant > 0) {
            --variant;
        } else {
            do {
                kind = (kind + BLOCK_KIND_COUNT - 1) % BLOCK_KIND_COUNT;
            } while (allowance_[kind] == 0);
            variant = std::int32_t(Catalogue().VariantCount(kind)) - 1;
        }
    }
    SelectBlock(kind, variant);
}

} // namespace TM
