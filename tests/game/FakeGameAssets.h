#pragma once

// A stand-in for the game application's assets in tests: records the sounds
// played, answers value lists from a table (filled with plausible unit
// bounds by default) and runs animations as plain millisecond counters.

#include "game/GameAssets.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TM::Testing {

class FakeGameAssets : public IGameAssets {
public:
    FakeGameAssets() {
        // Soldiers and spawners: 20 x 20 world pixels standing on their feet.
        for (const char* list : {"Unit.TinSoldier.Red", "Unit.TinSoldier.Blue",
                                 "Unit.StartSoldier.Red", "Unit.StartSoldier.Blue"}) {
            SetBounds(list, -20, -40, 40, 40);
        }
        // Exits: 20 wide, 30 high.
        SetBounds("Unit.Exit.Red", -20, -60, 40, 60);
        SetBounds("Unit.Exit.Blue", -20, -60, 40, 60);
        SetBounds("Unit.Splash", -20, -20, 40, 20);
        values["Unit.TinSoldier.Red"]["Animation"] = "Unit.TinSoldier.Red.Stand.L";
        values["Unit.TinSoldier.Blue"]["Animation"] = "Unit.TinSoldier.Blue.Stand.L";
        values["Unit.Splash"]["Animation"] = "Unit.Splash";
        values["Unit.Exit.Red"]["Image"] = "Unit.Exit.Red";
    }

    void SetBounds(const std::string& list, int l, int t, int w, int h) {
        values[list]["Bounds.L"] = std::to_string(l);
        values[list]["Bounds.T"] = std::to_string(t);
        values[list]["Bounds.W"] = std::to_string(w);
        values[list]["Bounds.H"] = std::to_string(h);
    }

    void PlaySound(const std::string& name) override { sounds.push_back(name); }

    std::string ParameterList(const std::string& list, const std::string& key) override {
        auto l = values.find(list);
        if (l == values.end()) {
            return {};
        }
        auto v = l->second.find(key);
        return v == l->second.end() ? std::string() : v->second;
    }

    AnimationPosition AnimationStart(const std::string& name) override {
        auto [it, added] = animationIds.emplace(name, std::uint32_t(animationIds.size() + 1));
        return AnimationPosition{it->second, 0, 0.0f};
    }

    void AdvanceAnimation(AnimationPosition& position, float milliseconds) override {
        position.Time += milliseconds;
        advanced.push_back(milliseconds);
    }

    std::map<std::string, std::map<std::string, std::string>> values;
    std::map<std::string, std::uint32_t> animationIds;
    std::vector<std::string> sounds;
    std::vector<float> advanced;
};

} // namespace TM::Testing
