#include "Units.h"

#include "Posts.h"
#include "Soldiers.h"
#include "Splash.h"

#include <cmath>
#include <string>

namespace Art {
namespace {

constexpr int WalkFrames = 8;
constexpr int WalkFrameMs = 50; // a stride of 10 pixels at the soldiers' 50 pixels a second
constexpr int StandFrameMs = 400;
constexpr int FlagFrameMs = 150;

std::string FrameName(const std::string& animation, int index) {
    return animation + "." + std::to_string(index);
}

// Adds frames as sections of one sheet and the animation that shows them.
void AddAnimation(Artwork& art, const std::string& name, const std::string& sheet,
                  std::vector<Image> frames, int milliseconds) {
    Animation anim{name, {}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string section = FrameName(name, static_cast<int>(i));
        art.sections.push_back({section, sheet, std::move(frames[i])});
        anim.frames.push_back({section, milliseconds});
    }
    art.animations.push_back(std::move(anim));
}

// Left-facing frames are the right-facing ones mirrored.
std::vector<Image> Mirrored(const std::vector<Image>& frames) {
    std::vector<Image> out;
    for (const Image& f : frames) {
        out.push_back(f.MirroredX());
    }
    return out;
}

// Value-list units are twice the drawn size; bounds are relative to the feet.
ValueList UnitValues(const std::string& name, int drawnLeft, int drawnTop, int drawnWidth,
                     int drawnHeight, const std::string& animation, const std::string& image) {
    return {name,
            {{"Bounds.L", std::to_string(2 * drawnLeft)},
             {"Bounds.T", std::to_string(2 * drawnTop)},
             {"Bounds.W", std::to_string(2 * drawnWidth)},
             {"Bounds.H", std::to_string(2 * drawnHeight)},
             {"Animation", animation},
             {"Image", image}}};
}

void AddSoldier(Artwork& art, const std::string& colour, const Uniform& uniform) {
    const std::string base = "Unit.TinSoldier." + colour;
    std::vector<Image> walk;
    for (int i = 0; i < WalkFrames; ++i) {
        const float phase = 2.0f * Pi * static_cast<float>(i) / WalkFrames;
        Pose pose;
        pose.legSwing = 24.0f * std::sin(phase);
        pose.armSwing = -28.0f * std::sin(phase);
        pose.plumeLift = 0.5f * std::fabs(std::cos(phase));
        walk.push_back(DrawSoldier(uniform, pose));
    }
    // At attention the feet stand apart; the plume nods now and then.
    Pose attention;
    attention.stance = 2.4f;
    std::vector<Image> stand;
    stand.push_back(DrawSoldier(uniform, attention));
    attention.plumeLift = 0.6f;
    stand.push_back(DrawSoldier(uniform, attention));

    AddAnimation(art, base + ".R", "soldiers", walk, WalkFrameMs);
    AddAnimation(art, base + ".L", "soldiers", Mirrored(walk), WalkFrameMs);
    AddAnimation(art, base + ".Stand.R", "soldiers", stand, StandFrameMs);
    AddAnimation(art, base + ".Stand.L", "soldiers", Mirrored(stand), StandFrameMs);

    // A body 14 pixels wide and 28 tall: narrow enough to turn close to a wall,
    // short enough for a tunnel one cell high.
    art.valueLists.push_back(
        UnitValues(base, -7, -28, 14, 28, base + ".Stand.L", FrameName(base + ".Stand.L", 0)));
}

void AddPosts(Artwork& art, const std::string& colour, const Uniform& uniform) {
    std::vector<Image> exit;
    std::vector<Image> post;
    for (int i = 0; i < FlagFrames; ++i) {
        const float phase = static_cast<float>(i) / FlagFrames;
        exit.push_back(DrawExit(uniform, phase));
        post.push_back(DrawStartPost(uniform, phase));
    }
    const std::string exitName = "Unit.Exit." + colour;
    AddAnimation(art, exitName + ".Wave", "posts", std::move(exit), FlagFrameMs);
    // A soldier counts as home once its body reaches the doorway (8 pixels wide
    // at the foot of the tent), not when it brushes the tent's side.
    art.valueLists.push_back(
        UnitValues(exitName, -4, -18, 8, 18, exitName + ".Wave", FrameName(exitName + ".Wave", 0)));

    const std::string postName = "Unit.StartSoldier." + colour;
    AddAnimation(art, postName + ".Wave", "posts", std::move(post), FlagFrameMs);
    art.valueLists.push_back(UnitValues(postName, -16, -56, 32, 56, postName + ".Wave",
                                        FrameName(postName + ".Wave", 0)));
}

void AddSplash(Artwork& art) {
    std::vector<Image> frames;
    for (int i = 0; i < SplashFrames; ++i) {
        frames.push_back(DrawSplash((static_cast<float>(i) + 0.5f) / SplashFrames));
    }
    // Eight frames of 100 ms: the splash's 0.8 s life shows each frame once.
    AddAnimation(art, "Unit.Splash.Burst", "posts", std::move(frames), 100);
    art.valueLists.push_back(UnitValues("Unit.Splash", -16, -32, 32, 32, "Unit.Splash.Burst",
                                        FrameName("Unit.Splash.Burst", 0)));
}

} // namespace

Artwork DrawUnits() {
    Artwork art;
    // Value lists in unit type order: red soldier, red exit, red start post,
    // blue exit, blue start post, blue soldier, splash.
    AddSoldier(art, "Red", RedUniform());
    AddPosts(art, "Red", RedUniform());
    AddSoldier(art, "Blue", BlueUniform());
    AddPosts(art, "Blue", BlueUniform());
    AddSplash(art);
    return art;
}

} // namespace Art
