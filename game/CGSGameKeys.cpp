// The play state's keys for play without a mouse. Every action goes through
// the same operations the mouse uses (the wheel's block choice, the left
// and right clicks, the "Go!"/"Stop" button), so it plays, sounds and
// counts exactly as a click does.

#include "game/CGSGame.h"
#include "game/PadInput.h"
#include "game/Unit.h"
#include "gui/Events.h"
#include "input/XInput.h"
#include "plugins/XRenderer.h"

#include <cstdlib>

namespace TM {

namespace {

constexpr std::uint32_t CURSOR_COLOUR = 0xF0FFD040u;
constexpr float CURSOR_LINE = 2.0f;
constexpr std::uint32_t HINT_COLOUR = 0xE0FFF1CCu;
constexpr std::uint32_t HINT_SHADOW = 0xC0000000u;
struct Pulse {
    std::uint16_t low;
    std::uint16_t high;
    std::uint32_t milliseconds;
};
constexpr Pulse HOME_RUMBLE{0x1800, 0x3000, 120};
constexpr Pulse SPLASH_RUMBLE{0xC000, 0x8000, 320};

// World pixels a second at the stick's full travel.
constexpr float STICK_SPEED = 320.0f;

} // namespace

void CGSGame::DrawCursorHint(Zandrel::XRenderer& renderer) {
    // While the cursor leads in building, the keys of the device in hand;
    // the mouse needs no such line.
    if (!cursor_.CursorLeads() || running_ || completeTime_ > 0.0f) {
        return;
    }
    Zandrel::XFont* font = host_->Font("GUI");
    if (font == nullptr) {
        return;
    }
    const PadInput* pad = host_->Pad();
    const bool fromPad = pad != nullptr && pad->LastInputFromPad();
    const std::string text = host_->Text(fromPad ? Texts::PAD_HINT : Texts::KEYS_HINT);
    const float x = (640.0f - float(font->TextWidth(text))) / 2.0f;
    renderer.SetBlendMode(6);
    renderer.DrawText(font, x + 1.0f, 37.0f, text, HINT_SHADOW, 0);
    renderer.DrawText(font, x, 36.0f, text, HINT_COLOUR, 0);
}

void CGSGame::DrawCursor(Zandrel::XRenderer& renderer) {
    // The frame shows the cell even when no block is chosen (nothing left
    // to place), where the preview would be empty.
    if (!cursor_.CursorLeads()) {
        return;
    }
    const Point cell = cursor_.Cell();
    const PointF a =
        level_.WorldToWindow({float(cell.X * Level::CELL_SIZE), float(cell.Y * Level::CELL_SIZE)});
    const PointF b = level_.WorldToWindow(
        {float((cell.X + 1) * Level::CELL_SIZE), float((cell.Y + 1) * Level::CELL_SIZE)});
    const float w = b.X - a.X;
    const float h = b.Y - a.Y;
    const std::uint32_t c = CURSOR_COLOUR;
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(a.X, a.Y, w, CURSOR_LINE, c, c, c, c, 0);
    renderer.DrawBox(a.X, b.Y - CURSOR_LINE, w, CURSOR_LINE, c, c, c, c, 0);
    renderer.DrawBox(a.X, a.Y, CURSOR_LINE, h, c, c, c, c, 0);
    renderer.DrawBox(b.X - CURSOR_LINE, a.Y, CURSOR_LINE, h, c, c, c, c, 0);
}

CGSGame::LevelMoments CGSGame::Moments() const {
    LevelMoments moments;
    moments.arrived = level_.Arrived;
    for (const auto& unit : level_.Units()) {
        if (unit != nullptr && unit->UnitType == UnitSplash) {
            ++moments.splashes;
        }
    }
    return moments;
}

void CGSGame::RumbleFor(const LevelMoments& before) {
    const LevelMoments after = Moments();
    if (after.splashes > before.splashes) {
        host_->Rumble(SPLASH_RUMBLE.low, SPLASH_RUMBLE.high, SPLASH_RUMBLE.milliseconds);
    } else if (after.arrived > before.arrived) {
        host_->Rumble(HOME_RUMBLE.low, HOME_RUMBLE.high, HOME_RUMBLE.milliseconds);
    }
}

void CGSGame::FollowCursor() {
    mouseWorld_ = cursor_.Preview();
    mouseOverLevel_ = cursor_.OverLevel();
}

void CGSGame::ChooseBlock(int direction) {
    GUI::OutputEvent wheel;
    wheel.Type = GUI::OET_MOUSE_WHEEL;
    wheel.Param4 = direction;
    OnMouseWheel(wheel);
}

void CGSGame::CursorKeys(Zandrel::XInput* input, float seconds) {
    if (input == nullptr) {
        return;
    }
    static constexpr struct {
        int key;
        int dx;
        int dy;
    } ARROWS[] = {{KEY_LEFT, -1, 0}, {KEY_RIGHT, 1, 0}, {KEY_UP, 0, -1}, {KEY_DOWN, 0, 1}};
    bool moved = false;
    for (std::size_t i = 0; i < std::size(ARROWS); ++i) {
        const int steps = arrows_[i].Update(input->KeyPressed(ARROWS[i].key), seconds);
        for (int s = 0; s < steps; ++s) {
            cursor_.Step(ARROWS[i].dx, ARROWS[i].dy, level_.Width, level_.Height);
            moved = true;
        }
    }
    if (moved) {
        FollowCursor();
        if (PadInput* pad = host_->Pad()) {
            pad->NoteOtherInput();
        }
    }
    // Page Up and Q turn back like the wheel towards the screen; Page Down
    // and E on.
    if (input->ReleasedKeyPressed(KEY_PAGE_UP) || input->ReleasedKeyPressed(KEY_Q)) {
        ChooseBlock(-1);
    }
    if (input->ReleasedKeyPressed(KEY_PAGE_DOWN) || input->ReleasedKeyPressed(KEY_E)) {
        ChooseBlock(1);
    }
    if (input->ReleasedKeyPressed(KEY_G)) {
        OnGoStop(GUI::OutputEvent{});
    }
    if (running_) {
        // Presses made while the soldiers walk would otherwise wait and act
        // at the first frame of building.
        for (int key : {KEY_SPACE, KEY_DELETE, KEY_BACKSPACE}) {
            input->ReleasedKeyPressed(key);
        }
    }
}

bool CGSGame::PlaceKeys(Zandrel::XInput* input) {
    if (input == nullptr) {
        return false;
    }
    if (input->ReleasedKeyPressed(KEY_SPACE)) {
        ClickLeft();
        return true;
    }
    // Both are read, so that neither press lingers for a later frame.
    const bool del = input->ReleasedKeyPressed(KEY_DELETE);
    const bool back = input->ReleasedKeyPressed(KEY_BACKSPACE);
    if (del || back) {
        ClickRight();
        return true;
    }
    return false;
}

void CGSGame::PadCursor(PadInput& pad, float seconds) {
    using Button = PadInput::Button;
    bool moved = false;
    for (int i = 0; i < std::abs(pad.StepsX()); ++i) {
        cursor_.Step(pad.StepsX() > 0 ? 1 : -1, 0, level_.Width, level_.Height);
        moved = true;
    }
    for (int i = 0; i < std::abs(pad.StepsY()); ++i) {
        cursor_.Step(0, pad.StepsY() > 0 ? 1 : -1, level_.Width, level_.Height);
        moved = true;
    }
    if (pad.StickX() != 0.0f || pad.StickY() != 0.0f) {
        cursor_.Glide(pad.StickX() * STICK_SPEED * seconds, pad.StickY() * STICK_SPEED * seconds,
                      level_.Width, level_.Height);
        moved = true;
    }
    if (moved) {
        FollowCursor();
    }
    if (pad.Pressed(Button::LeftShoulder)) {
        ChooseBlock(-1);
    }
    if (pad.Pressed(Button::RightShoulder)) {
        ChooseBlock(1);
    }
    if (pad.Pressed(Button::Y)) {
        OnGoStop(GUI::OutputEvent{});
    }
    // Held, the trigger is the speed button pressed; let go, pressed again.
    const bool trigger = pad.TriggerHeld();
    if (trigger != triggerHeld_) {
        triggerHeld_ = trigger;
        if (trigger != fast_) {
            OnSpeed(GUI::OutputEvent{});
        }
    }
}

void CGSGame::PadPlace(PadInput& pad) {
    using Button = PadInput::Button;
    if (pad.Pressed(Button::A)) {
        ClickLeft();
    } else if (pad.Pressed(Button::B) || pad.Pressed(Button::X)) {
        ClickRight();
    }
}

} // namespace TM
