/*
 * Checks that the controls page asks the app to pop it exactly once, through its back button or a
 * key, using the shared menu-state fixture.
 */
#include "game/CGSControls.h"

#include "MenuStateFixture.h"

#include <gtest/gtest.h>

namespace TM {
namespace {

using Testing::PostedEvent;

class CGSControlsTest : public Testing::MenuStateFixture {};

TEST_F(CGSControlsTest, BackAndEscapeEachPopThePageOnce) {
    CGSControls controls;
    controls.Screen = MakeScreen({CGSControls::ID_BACK}, {});
    controls.Init();
    Push(CGSControls::ID_BACK);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.PopState", ""}}));
    // Posted() returns only events since its last call, so one PopState here means key 1 popped
    // the page once across two updates.
    input.pressed = {1};
    controls.Update(0.02f);
    controls.Update(0.02f);
    EXPECT_EQ(Posted(), (std::vector<PostedEvent>{{"App.PopState", ""}}));
}

} // namespace
} // namespace TM
