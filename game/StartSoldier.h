#pragma once

// A spawner: releases ReleaseCount soldiers of its colour at its own
// position and facing, one every ReleaseInterval logic steps.
//
// After RestoreStart the timer is full, so the first soldier comes out on the
// first step of a run. A spawner fresh from a level file keeps the
// constructor's timer of 50 instead, so in a run that follows a load without
// a reset the first release comes when the timer, counting up from 51,
// reaches the interval (at once for intervals up to 51).
//
// Its file record adds ReleaseCount and ReleaseInterval (u32 each).

#include "game/Unit.h"

namespace TM {

class StartSoldier : public Unit {
public:
    explicit StartSoldier(bool red);

    void Step(Level& level) override;
    void RestoreStart() override;
    void Save(NRV::IO::Chunk& chunk) override;
    void Load(NRV::IO::IIOStream& stream) override;
    std::unique_ptr<Unit> Clone() const override;

    std::int32_t ReleasedSoFar = 0;
    std::int32_t ReleaseCount = 1;
    std::int32_t ReleaseInterval = 50;
    std::int32_t ReleaseTimer = 50;
    std::int32_t Red = 1;

protected:
    StartSoldier(const StartSoldier&) = default;
};

} // namespace TM
