// Every standard widget, built from a GUI document by the loader and drawn
// through the real renderer plug-in with its default font: the frame shows
// faces, edges, text and the focus frame in the displayer's default colours,
// and a mouse click through the input-event path pushes the button. The
// frame is left in "gui_widgets.tga" in the tests' folder to look at.

#include "Common/Grafik/ImageData.h"
#include "core/Environment.h"
#include "gui/ComponentDisplayer.h"
#include "gui/GUIComboBox.h"
#include "gui/GUIComponent.h"
#include "gui/GUIListBox.h"
#include "gui/Loader.h"
#include "input/InputEvent.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "plugins/XRenderer.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/sdl/SdlTestFiles.h"
#include "util/XML.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace GUI;

// Colour indexes of the displayer's defaults.
constexpr int BACKGROUND = 1;
constexpr int BTNFACE = 15;
constexpr int BTNTEXT_FOCUSED = 20;
constexpr int WINDOWTEXT = 8;
constexpr int DKSHADOW = 21;

constexpr std::uint32_t SECTION_COLOUR = 0xFFFF00FF;

constexpr const char* DOCUMENT = R"(<GUIComponent>
  <Main Name="Main" Class="Screen" W="640" H="480">
    <Item Class="Button" ID="1" X="20" Y="20" W="160" H="40" Edge="4" Caption="Go!"/>
    <Item Class="Label" ID="2" X="20" Y="80" W="200" H="30" Edge="1" Caption="Left"
          TextAlignment="12"/>
    <Item Class="Label" ID="3" X="240" Y="80" W="200" H="30" Edge="2" Caption="Right"
          TextAlignment="14"/>
    <Item Class="Label" ID="4" X="460" Y="80" W="160" H="30" Edge="4" Caption="Centre"
          TextAlignment="15"/>
    <Item Class="Label" ID="5" X="20" Y="130" W="200" H="40" Edge="4" Caption="Section"
          TextAlignment="15"/>
    <Item Class="Slider" ID="6" X="240" Y="130" W="200" H="24" Edge="1" FullLength="100"
          SliderLength="20"/>
    <Item Class="Scrollbar" ID="7" X="460" Y="130" W="20" H="150" Min="0" Max="100"
          VisibleArea="10"/>
    <Item Class="Edit" ID="8" X="20" Y="190" W="200" H="26" Edge="1" Caption="typed text"/>
    <Item Class="Listbox" ID="9" X="240" Y="190" W="200" H="90" Edge="1"/>
    <Item Class="Combobox" ID="10" X="20" Y="240" W="200" H="26" Edge="1"/>
    <Item Class="Hottip" ID="11" X="20" Y="300" W="200" H="24" Edge="2" Caption="A tip"
          AttachTo="1"/>
  </Main>
</GUIComponent>)";

class GuiWidgetsSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.SetService("GUI", &displayer);
        displayer.AddListener(&recorder);
        Platform::MessageQueue::Clear();
        window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "GuiWidgetsSdlTest", 0,
                                          nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        library = SdlTest::LoadPlugin("sdl_renderer");
        ASSERT_NE(library, nullptr);
        renderer = SdlTest::InterfaceOf<Zandrel::XRenderer>(*library);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->Initialize(640, 480, 16, window.get(), false, nullptr));
        font = renderer->CreateDefaultFont();
        ASSERT_NE(font, nullptr);
        displayer.SetRenderer(renderer);
        displayer.SetDefaultFont(font);
    }

    void TearDown() override {
        displayer.RemoveListener(&recorder);
        displayer.RemoveAll();
        environment.RemoveService("GUI");
        if (renderer != nullptr) {
            if (texture != nullptr) {
                renderer->ReleaseTexture(texture);
            }
            renderer->Release();
        }
        library.reset();
        window.reset();
    }

    // A one-colour section from a texture of the renderer.
    Zandrel::tImageSection SolidSection(int size) {
        texture = renderer->CreateTexture(size, size, 7);
        NRV::Graphic::ImageData image;
        image.CreateData(size, size, NRV::Graphic::IDF_A8R8G8B8);
        for (int y = 0; y < size; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(image.LineData(y));
            for (int x = 0; x < size; ++x) {
                line[x] = SECTION_COLOUR;
            }
        }
        EXPECT_TRUE(renderer->FillTexture(texture, image));
        Zandrel::tImageSection section;
        section.Texture = texture;
        section.UpdateCoordinates();
        return section;
    }

    SdlTest::Picture Draw() {
        EXPECT_TRUE(renderer->BeginScene());
        displayer.Display();
        renderer->EndScene();
        renderer->Present(nullptr, nullptr);
        EXPECT_TRUE(renderer->SaveScreenshot("gui_widgets.tga"));
        return SdlTest::ReadTga("gui_widgets.tga");
    }

    std::uint32_t Rgb(int index) const { return displayer.DefaultColour(index) & 0xFFFFFF; }

    // Pixels of one colour inside a rectangle.
    static int CountIn(const SdlTest::Picture& shot, int left, int top, int right, int bottom,
                       std::uint32_t rgb) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += shot.Rgb(x, y) == rgb ? 1 : 0;
            }
        }
        return count;
    }

    static int CountOther(const SdlTest::Picture& shot, int left, int top, int right, int bottom,
                          std::uint32_t rgb) {
        return (right - left) * (bottom - top) - CountIn(shot, left, top, right, bottom, rgb);
    }

    void Input(int x, int y, int buttons) {
        displayer.ProcessEvent(Zandrel::tInputEvent{
            Zandrel::IET_MOUSE_UPDATE, Zandrel::PackMousePosition(x, y), buttons, {}});
        displayer.UpdateAll(0.02f);
    }

    NRV::Service::Environment environment;
    ComponentDisplayer displayer;
    Loader loader{displayer};
    NRV::Strings::XML xml;
    GuiTest::Recorder recorder;
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::DynamicLibrary> library;
    Zandrel::XRenderer* renderer = nullptr;
    Zandrel::XFont* font = nullptr;
    Zandrel::XTexture* texture = nullptr;
};

TEST_F(GuiWidgetsSdlTest, EveryWidgetDrawsThroughTheRendererAndTheButtonAnswersAClick) {
    const std::string text = DOCUMENT;
    ASSERT_TRUE(xml.Parse(text.data(), text.size()));
    ASSERT_NE(xml.FirstNode(), nullptr);
    loader.Initialize(*xml.FirstNode(), nullptr, nullptr);
    std::unique_ptr<Component> loaded = loader.LoadScreen("Main");
    ASSERT_NE(loaded, nullptr);
    Component* screen = displayer.Add(std::move(loaded));
    ASSERT_NE(screen, nullptr);

    auto* button = dynamic_cast<GUIComponent*>(displayer.GetComponent(1));
    auto* sectioned = dynamic_cast<GUIComponent*>(displayer.GetComponent(5));
    auto* listBox = dynamic_cast<GUIListBox*>(displayer.GetComponent(9));
    auto* comboBox = dynamic_cast<GUIComboBox*>(displayer.GetComponent(10));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(sectioned, nullptr);
    ASSERT_NE(listBox, nullptr);
    ASSERT_NE(comboBox, nullptr);
    for (const char* item : {"First", "Second", "Third"}) {
        listBox->AddItem(item);
        comboBox->AddItem(item);
    }
    const Zandrel::tImageSection corner = SolidSection(4);
    for (int piece = 0; piece < 8; ++piece) {
        sectioned->SetSection(piece, corner);
    }
    displayer.SetFocus(button);
    ASSERT_TRUE(button->HasFocus());
    displayer.UpdateAll(0.02f);

    const SdlTest::Picture shot = Draw();
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    // The screen draws no face of its own: the widgets stand on black.
    EXPECT_EQ(shot.Rgb(600, 400), 0u);
    EXPECT_GT(CountOther(shot, 0, 0, 640, 480, 0), 640 * 480 / 8);
    // Button (20, 20, 160 x 40), raised: dark outer bottom-right line, face
    // inside, the focus frame one pixel inside the client area, text in the
    // focused text colour in the middle.
    EXPECT_EQ(shot.Rgb(179, 40), Rgb(DKSHADOW));
    EXPECT_EQ(shot.Rgb(150, 59), Rgb(DKSHADOW));
    EXPECT_EQ(shot.Rgb(30, 40), Rgb(BTNFACE));
    EXPECT_EQ(shot.Rgb(23, 40), Rgb(BACKGROUND));
    EXPECT_EQ(shot.Rgb(150, 23), Rgb(BACKGROUND));
    EXPECT_GT(CountIn(shot, 60, 26, 140, 54, Rgb(BTNTEXT_FOCUSED)), 0);
    // Sunken label (20, 80): dark outer top-left line.
    EXPECT_EQ(shot.Rgb(100, 80), Rgb(DKSHADOW));
    // Thin label (240, 80): one dark line, face right inside it.
    EXPECT_EQ(shot.Rgb(240, 95), Rgb(DKSHADOW));
    EXPECT_EQ(shot.Rgb(241, 95), Rgb(BTNFACE));
    // Alignment: left text sits in the left half, right text in the right
    // half of its label; the glyphs are smoothed, so any pixel off the
    // face counts as ink.
    EXPECT_GT(CountIn(shot, 22, 82, 120, 108, Rgb(WINDOWTEXT)), 0);
    EXPECT_GT(CountOther(shot, 22, 82, 120, 108, Rgb(BTNFACE)), 20);
    EXPECT_EQ(CountOther(shot, 120, 82, 218, 108, Rgb(BTNFACE)), 0);
    EXPECT_EQ(CountOther(shot, 241, 81, 340, 109, Rgb(BTNFACE)), 0);
    EXPECT_GT(CountOther(shot, 340, 81, 439, 109, Rgb(BTNFACE)), 20);
    // Section edge (20, 130): the corner pieces in the section's colour.
    EXPECT_EQ(shot.Rgb(20, 130), SECTION_COLOUR & 0xFFFFFF);
    EXPECT_EQ(shot.Rgb(219, 169), SECTION_COLOUR & 0xFFFFFF);

    // A press and release over the button, through the input events.
    Input(100, 40, 0);
    Input(100, 40, 1);
    EXPECT_EQ(recorder.Count(OET_BUTTON_DOWN, button), 1);
    Input(100, 40, 0);
    EXPECT_EQ(recorder.Count(OET_BUTTON_PUSHED, button), 1);
    EXPECT_EQ(recorder.Count(OET_BUTTON_PUSHED), 1);
}

} // namespace
