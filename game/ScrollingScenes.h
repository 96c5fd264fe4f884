#pragma once

// The two levels that scroll sideways behind the title and level-done
// screens: a front scene and a dimmed one behind it, each moving right at
// its own speed, both put back to their starts once the front one reaches
// the end. Offsets are world pixels, speeds pixels a second. A copy is a
// scene pair of its own (the states holding one are cloned).

#include "game/Level.h"
#include "plugins/XRenderer.h"

namespace TM {

class ScrollingScenes {
public:
    struct Motion {
        float frontStart;
        float backStart;
        // The front scene's offset at which both start again.
        float end;
        float frontSpeed;
        float backSpeed;
    };

    explicit ScrollingScenes(const Motion& motion);

    // Loads both scene files (per-user folder first) and puts them at their
    // starts; a missing file leaves its scene empty.
    void Load(const char* frontFile, const char* backFile);
    void Update(float seconds);
    // The back scene, then the front one over it.
    void Display(Zandrel::XRenderer& renderer);

    Level Foreground;
    Level Backdrop;

private:
    void Place();

    Motion motion_;
    float front_;
    float back_;
};

} // namespace TM
