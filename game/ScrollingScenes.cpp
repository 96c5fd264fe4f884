/*
 * Moves two scene offsets over time and mirrors them into the two Levels' X offsets. Update
 * advances both offsets, Load resets them, and Place copies them into the Levels after every
 * change.
 */
#include "game/ScrollingScenes.h"

#include "game/MenuStates.h"

namespace TM {

ScrollingScenes::ScrollingScenes(const Motion& motion)
    : motion_(motion), front_(motion.frontStart), back_(motion.backStart) {
    // Puts the Levels at the starting offsets before any Update or Load.
    Place();
}

void ScrollingScenes::Load(const char* frontFile, const char* backFile) {
    front_ = motion_.frontStart;
    back_ = motion_.backStart;
    MenuStates::LoadPicture(Foreground, frontFile, false);
    MenuStates::LoadPicture(Backdrop, backFile, true);
    Place();
}

void ScrollingScenes::Update(float seconds) {
    front_ += seconds * motion_.frontSpeed;
    // The reset comes after the front moves but before the back moves, so on a wrap the back ends
    // at backStart plus one frame's movement.
    if (front_ >= motion_.end) {
        front_ = motion_.frontStart;
        back_ = motion_.backStart;
    }
    back_ += seconds * motion_.backSpeed;
    Place();
}

void ScrollingScenes::Display(Zandrel::XRenderer& renderer) {
    Backdrop.Display(renderer);
    Foreground.Display(renderer);
}

void ScrollingScenes::Place() {
    Foreground.Offset.X = front_;
    Backdrop.Offset.X = back_;
}

} // namespace TM
