// The input plug-ins loaded the way the shell loads them, driven by window
// messages of a headless window: no joysticks, keys and mouse from the
// window's messages.

#include "InputRig.h"
#include "input/XInput.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Zandrel;

// Each test runs once per plug-in name given by the instantiation below.
class InputPluginTest : public InputTest::Rig, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Rig::SetUp();
        // The plug-in is a shared library named after the test parameter, inside
        // TINMARCH_INPUT_PLUGIN_DIR.
        library = Platform::DynamicLibrary::Load(std::string(TINMARCH_INPUT_PLUGIN_DIR "/") +
                                                 GetParam() + ".so");
        ASSERT_NE(library, nullptr);
        // GetInterface returns a function; calling it yields the plug-in's XInput object.
        auto getInterface = library->GetInterface();
        ASSERT_NE(getInterface, nullptr);
        input = static_cast<XInput*>(getInterface());
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(input->Initialize(&environment, window.get()));
        input->AddListener(&recorder);
    }
    void TearDown() override {
        // Tests that have already ended the input set it to null, so End runs once and before the
        // library holding its code is unloaded.
        if (input != nullptr) {
            input->End();
        }
        library.reset();
        Rig::TearDown();
    }

    std::unique_ptr<Platform::DynamicLibrary> library;
    XInput* input = nullptr;
};

TEST_P(InputPluginTest, MouseMessagesBecomeKeysAndEvents) {
    // Initialize leaves exactly one handler, XInput, in the window's subclass chain.
    EXPECT_EQ(chain.HandlerNames(), std::vector<std::string>{"XInput"});
    input->Update(0.016f);
    // A button-down message makes the key held at once, before any update.
    Post(Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, 0);
    EXPECT_TRUE(input->KeyPressed(KEY_MOUSE_LEFT_BUTTON));
    EXPECT_TRUE(input->ReleasedKeyPressed(KEY_MOUSE_LEFT_BUTTON));
    EXPECT_FALSE(input->ReleasedKeyPressed(KEY_MOUSE_LEFT_BUTTON));
    Post(Platform::WM_LBUTTONUP, 0, 0);
    // A click between two updates lasts through the next update.
    input->Update(0.016f);
    EXPECT_TRUE(input->KeyPressed(KEY_MOUSE_LEFT_BUTTON));
    input->Update(0.016f);
    EXPECT_FALSE(input->KeyPressed(KEY_MOUSE_LEFT_BUTTON));
    // A wheel delta of 240 in the high word of wParam is expected to give two wheel-up events.
    Post(Platform::WM_MOUSEWHEEL, Platform::WParam(240) << 16);
    EXPECT_EQ(recorder.OfType(IET_MOUSEWHEEL_UP).size(), 2u);
    EXPECT_FALSE(recorder.OfType(IET_MOUSE_UPDATE).empty());
    auto down = recorder.OfType(IET_MAPPED_KEY_DOWN);
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(down.back().Param1, KEY_MOUSE_LEFT_BUTTON);
    // End removes the plug-in's handler from the chain; input is cleared so that TearDown does not
    // end it twice.
    input->End();
    input = nullptr;
    EXPECT_TRUE(chain.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Plugins, InputPluginTest, ::testing::Values("sdl_input", "sdl_wininput"));

using WindowInputPluginTest = InputTest::Rig;

TEST_F(WindowInputPluginTest, AnswersF3OncePerPress) {
    // Only the window-message plug-in is checked for the once-per-press F3 answer; the local
    // library is destroyed only after End, at the close of the test body.
    auto library = Platform::DynamicLibrary::Load(TINMARCH_INPUT_PLUGIN_DIR "/sdl_wininput.so");
    ASSERT_NE(library, nullptr);
    auto* input = static_cast<XInput*>(library->GetInterface()());
    ASSERT_TRUE(input->Initialize(&environment, window.get()));
    Key(0x72, 61, false, true);
    input->Update(0.016f);
    EXPECT_TRUE(input->ReleasedKeyPressed(KEY_F3));
    input->Update(0.016f);
    EXPECT_FALSE(input->ReleasedKeyPressed(KEY_F3));
    input->End();
}

} // namespace
