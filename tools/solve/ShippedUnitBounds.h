#pragma once

// The unit bounds the game's value lists give (data/gfx/sections.tsv), for
// running levels headless: the walk of a soldier depends on its bounds, and
// whether it reaches an exit on the exit's. Everything else a level may ask
// for (sounds, animations, pictures) answers nothing.

#include "game/GameAssets.h"

#include <map>
#include <string>

namespace TM::Solve {

class ShippedUnitBounds : public IGameAssets {
public:
    ShippedUnitBounds();

    void PlaySound(const std::string&) override {}
    std::string ParameterList(const std::string& list, const std::string& key) override;
    AnimationPosition AnimationStart(const std::string&) override { return {}; }
    void AdvanceAnimation(AnimationPosition&, float) override {}

private:
    std::map<std::string, std::map<std::string, std::string>> values_;
};

} // namespace TM::Solve
