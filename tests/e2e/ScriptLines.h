#pragma once

// Lines of an input script (the program's --script switch) for end-to-end
// cases: each names the frame at which it acts and ends with a line break,
// so a case's script is these joined in frame order.

#include <string>

namespace E2E {

inline std::string At(int frame, const std::string& action) {
    return std::to_string(frame) + " " + action + "\n";
}

// Pointer to (x, y), then the left button down and up on the next frames.
inline std::string Click(int frame, int x, int y) {
    return At(frame, "move " + std::to_string(x) + " " + std::to_string(y)) +
           At(frame + 1, "down left") + At(frame + 2, "up left");
}

// The key down, and up two frames later so a poll between sees it held.
inline std::string Key(int frame, const std::string& key) {
    return At(frame, "keydown " + key) + At(frame + 2, "keyup " + key);
}

// Control held while the key goes down and up.
inline std::string Chord(int frame, const std::string& key) {
    return At(frame, "keydown Left Ctrl") + At(frame + 1, "key " + key) +
           At(frame + 2, "keyup Left Ctrl");
}

} // namespace E2E
