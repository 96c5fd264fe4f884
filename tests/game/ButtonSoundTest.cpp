/*
 * Checks that IsButtonEntered is true only for a mouse-entered event raised by a component of
 * class Button, not for a label, a missing raiser or another event type.
 */
#include "game/Tinmarch.h"
#include "gui/Component.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

TEST(ButtonSoundTest, OnlyMouseEnteringAButtonPlaysTheSound) {
    GUI::Component button;
    button.SetClassName("Button");
    GUI::Component label;
    label.SetClassName("Label");
    struct Case {
        std::int32_t type;
        GUI::Component* raiser;
        bool plays;
    };
    const Case cases[] = {
        {GUI::OET_MOUSE_ENTERED, &button, true},
        {GUI::OET_MOUSE_ENTERED, &label, false},
        {GUI::OET_MOUSE_ENTERED, nullptr, false},
        {GUI::OET_MOUSE_ENTERED + 1, &button, false},
    };
    for (const Case& c : cases) {
        GUI::OutputEvent event;
        event.Type = c.type;
        event.Raiser = c.raiser;
        EXPECT_EQ(IsButtonEntered(event), c.plays) << c.type;
    }
}

} // namespace
} // namespace TM
