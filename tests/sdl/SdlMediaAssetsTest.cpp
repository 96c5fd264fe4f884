// The renderer and sound plug-ins attach textures, sections, fonts and
// sounds to the assets of the loader they find in the registry they are
// given, and take them away again.

#include "Common/Grafik/CFormatTGA.h"
#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/ImageFormatManager.h"
#include "assets/MediaAssets.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Service.h"
#include "platform/DebugOutput.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "plugins/XRenderer.h"
#include "plugins/XSound.h"
#include "sdl/renderer/RendererStates.h"
#include "sdl/renderer/SdlRenderer.h"
#include "sdl/sound/SdlSound.h"
#include "tests/Common/Grafik/PngWriter.h"
#include "tests/sdl/SdlTestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace Zandrel::Asset;

// The "Sans" and "NoSize" fonts load from this system path, so the font tests need it to be
// installed.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Left half red, right half green; the bottom row of the right half blue.
constexpr std::uint32_t TGA_LEFT = 0xFFFF0000;
// Colours are ARGB words, the same layout the TGA image data is filled with and the screenshot
// reader's At is compared against.
constexpr std::uint32_t TGA_RIGHT = 0xFF00FF00;
constexpr std::uint32_t TGA_CORNER = 0xFF0000FF;
// A PNG of 4 x 2 pixels: yellow on top, magenta below.
constexpr std::uint32_t PNG_TOP = 0xFFFFFF00;
constexpr std::uint32_t PNG_BOTTOM = 0xFFFF00FF;

// Records the notifications the GUI would get.
class FakeGui : public NRV::Service::Service {
public:
    // Accepts every message; tests only inspect the recorded list.
    bool ProcessNotification(const std::string& message, NRV::IService*) override {
        received.push_back(message);
        return true;
    }
    std::vector<std::string> received;
};

class SdlMediaAssetsTest : public ::testing::Test {
protected:
    // Files are written, the project is loaded and the services are registered before either
    // plug-in initializes, because initializing is when the plug-ins find the loader in the
    // registry and attach their objects to its assets.
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing files.
        folder = std::filesystem::temp_directory_path() /
                 ("sdl_media_assets_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        WriteFiles();
        ASSERT_TRUE(loader.LoadProject(File("test.assetproject")));
        registry.SetService("AssetLoader", &loader);
        registry.SetService("ImageLoader", &NRV::Graphic::ImageFormatManager::Instance());
        registry.SetService("GUI", &gui);

        Platform::MessageQueue::Clear();
        window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "SdlMediaAssetsTest", 0,
                                          nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        rendererLibrary = SdlTest::LoadPlugin("sdl_renderer");
        soundLibrary = SdlTest::LoadPlugin("sdl_sound");
        ASSERT_NE(rendererLibrary, nullptr);
        ASSERT_NE(soundLibrary, nullptr);
        renderer = SdlTest::InterfaceOf<Zandrel::XRenderer>(*rendererLibrary);
        sound = SdlTest::InterfaceOf<Zandrel::XSound>(*soundLibrary);
        ASSERT_TRUE(sound->Initialize(&registry, window.get(), 16));
        ASSERT_TRUE(renderer->Initialize(640, 480, 16, window.get(), false, &registry));
    }

    // Several tests already release the plug-ins, so Release runs a second time here. Interfaces
    // are released before their libraries are unloaded, and services are removed before the loader
    // frees its assets.
    void TearDown() override {
        if (renderer != nullptr) {
            renderer->Release();
        }
        if (sound != nullptr) {
            sound->Release();
        }
        rendererLibrary.reset();
        soundLibrary.reset();
        window.reset();
        registry.RemoveService("GUI");
        registry.RemoveService("ImageLoader");
        registry.RemoveService("AssetLoader");
        loader.ReleaseAssets();
        std::filesystem::remove_all(folder);
    }

    std::string File(const char* name) const { return (folder / name).string(); }

    void WriteFiles() {
        NRV::Graphic::ImageData tga;
        tga.CreateData(8, 8, NRV::Graphic::IDF_A8R8G8B8);
        for (int y = 0; y < 8; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(tga.LineData(y));
            for (int x = 0; x < 8; ++x) {
                // The left four columns are red; the right four are green except row 7, which is
                // blue.
                line[x] = x < 4 ? TGA_LEFT : (y == 7 ? TGA_CORNER : TGA_RIGHT);
            }
        }
        ASSERT_TRUE(NRV::Graphic::CFormatTGA().Save(File("picture.tga"), &tga, nullptr));

        WritePng(PNG_TOP, PNG_BOTTOM);

        SdlTest::WriteWav(File("beep.wav"));

        // Entries use absolute paths. Several are meant to fail or be odd: a missing image, a
        // section running past its texture, a section of an unknown image, fonts without a file or
        // without a size, a missing sound, and a mesh that no plug-in attaches.
        const std::string dir = folder.string() + "/";
        std::ofstream(File("test.assetproject"))
            << "<AssetProject>\n"
               "<AssetGroup Type=\"Image\">\n"
               "  <Image Name=\"tga\" File=\""
            << dir
            << "picture.tga\"/>\n"
               "  <Image Name=\"png\" File=\""
            << dir
            << "picture.png\"/>\n"
               "  <Image Name=\"missing\" File=\""
            << dir
            << "missing.tga\"/>\n"
               "</AssetGroup>\n"
               "<AssetGroup Type=\"ImageSection\">\n"
               "  <Section Name=\"tga.right\" Image=\"tga\" X=\"4\" Y=\"2\" W=\"4\" H=\"6\" "
               "Flags=\"2\"/>\n"
               "  <Section Name=\"png.whole\" Image=\"png\"/>\n"
               "  <Section Name=\"tga.past\" Image=\"tga\" X=\"6\" Y=\"-3\" W=\"100\" H=\"-1\"/>\n"
               "  <Section Name=\"orphan\" Image=\"nowhere\" X=\"1\" Y=\"2\" W=\"3\" H=\"4\"/>\n"
               "</AssetGroup>\n"
               "<AssetGroup Type=\"Font\">\n"
               "  <Font Name=\"Sans\" File=\""
            << FONT_FILE
            << "\" Size=\"20\"/>\n"
               "  <Font Name=\"NoFile\" File=\""
            << dir
            << "missing.ttf\" Size=\"20\"/>\n"
               "  <Font Name=\"NoSize\" File=\""
            << FONT_FILE
            << "\"/>\n"
               "</AssetGroup>\n"
               "<AssetGroup Type=\"Sound\">\n"
               "  <Sound Name=\"Beep\" File=\""
            << dir
            << "beep.wav\"/>\n"
               "  <Sound Name=\"Silent\" File=\""
            << dir
            << "missing.wav\"/>\n"
               "</AssetGroup>\n"
               "<AssetGroup Type=\"Mesh\"><Mesh Name=\"Cube\" File=\"cube.x\"/></AssetGroup>\n"
               "</AssetProject>\n";
    }

    // picture.png, 4 x 2: top row in one colour, bottom row in the other.
    void WritePng(std::uint32_t top, std::uint32_t bottom) {
        // RGB without alpha: 3 bytes per pixel and 4 pixels per row, so the two rows take 24
        // bytes.
        GrafikTest::PngSpec png;
        png.width = 4;
        png.height = 2;
        png.colourType = PNG_COLOR_TYPE_RGB;
        for (std::uint32_t colour : {top, bottom}) {
            for (int x = 0; x < 4; ++x) {
                // Shifts 16, 8 and 0 take red, green and blue out of the ARGB word; the alpha byte
                // is dropped.
                png.rows.push_back(std::uint8_t(colour >> 16));
                png.rows.push_back(std::uint8_t(colour >> 8));
                png.rows.push_back(std::uint8_t(colour));
            }
        }
        std::vector<std::uint8_t> encoded = GrafikTest::EncodePng(png);
        std::ofstream(File("picture.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    }

    // Returns the object of the named part, or null when the asset has no object, which is how
    // failed assets show up.
    void* Part(int kind, const std::string& name, const char* part) {
        XAsset* asset = loader.AssetInfo(kind, name);
        return asset != nullptr ? asset->Get(part) : nullptr;
    }
    Zandrel::tImageSection* Section(const std::string& name) {
        return static_cast<Zandrel::tImageSection*>(Part(AT_IMAGE_SECTION, name, "Section"));
    }
    Zandrel::XTexture* Texture(const std::string& name) {
        return static_cast<Zandrel::XTexture*>(Part(AT_IMAGE, name, "Texture"));
    }
    // Walks every kind from AT_IMAGE to AT_VALUE_TABLE by integer, so those kinds must be
    // consecutive. Every index whose AssetInfo is not null counts once.
    int AttachedCount() {
        int count = 0;
        for (int kind = AT_IMAGE; kind <= AT_VALUE_TABLE; ++kind) {
            for (int i = 0; i < loader.AssetCount(kind); ++i) {
                count += loader.AssetInfo(kind, i) != nullptr ? 1 : 0;
            }
        }
        return count;
    }

    std::filesystem::path folder;
    NRV::Service::Environment registry;
    XAssetLoader loader;
    FakeGui gui;
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::DynamicLibrary> rendererLibrary;
    std::unique_ptr<Platform::DynamicLibrary> soundLibrary;
    Zandrel::XRenderer* renderer = nullptr;
    Zandrel::XSound* sound = nullptr;
};

TEST_F(SdlMediaAssetsTest, TexturesComeFromTheImageLoaderAtTheImagesSize) {
    ASSERT_NE(Texture("tga"), nullptr);
    EXPECT_EQ(Texture("tga")->Width(), 8);
    EXPECT_EQ(Texture("tga")->Height(), 8);
    ASSERT_NE(Texture("png"), nullptr);
    EXPECT_EQ(Texture("png")->Width(), 4);
    EXPECT_EQ(Texture("png")->Height(), 2);
    // A picture that cannot be loaded leaves its asset without an object,
    // so the shell's accessor reports it as missing.
    EXPECT_EQ(loader.AssetInfo(AT_IMAGE, "missing"), nullptr);
}

TEST_F(SdlMediaAssetsTest, SectionsHoldTheirRectangleAndTextureCoordinates) {
    struct Case {
        const char* name;
        const char* image;
        int x, y, width, height;
        float left, right, top, bottom;
        std::uint32_t flags;
    };
    // tga.right is x 4, y 2, 4 x 6 in the 8 x 8 TGA: left 4/8 = 0.5, right 8/8 = 1, top 2/8 =
    // 0.25, bottom 8/8 = 1.
    const Case cases[] = {
        {"tga.right", "tga", 4, 2, 4, 6, 0.5f, 1.0f, 0.25f, 1.0f, 2},
        {"png.whole", "png", 0, 0, 4, 2, 0.0f, 1.0f, 0.0f, 1.0f, 0},
        // Cut to the texture rather than sampled beyond it.
        {"tga.past", "tga", 6, 0, 2, 8, 0.75f, 1.0f, 0.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zandrel::tImageSection* section = Section(c.name);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->Texture, Texture(c.image));
        EXPECT_EQ(section->X, c.x);
        EXPECT_EQ(section->Y, c.y);
        EXPECT_EQ(section->Width, c.width);
        EXPECT_EQ(section->Height, c.height);
        EXPECT_FLOAT_EQ(section->Left, c.left);
        EXPECT_FLOAT_EQ(section->Right, c.right);
        EXPECT_FLOAT_EQ(section->Top, c.top);
        EXPECT_FLOAT_EQ(section->Bottom, c.bottom);
        EXPECT_EQ(section->Flags, c.flags);
    }
    // A section of a missing image is left without an object, so the shell's
    // accessor reports it as missing.
    EXPECT_EQ(loader.AssetInfo(AT_IMAGE_SECTION, "orphan"), nullptr);
}

TEST_F(SdlMediaAssetsTest, FontsAndSoundsAnswerTheirAccessors) {
    auto* font = static_cast<Zandrel::XFont*>(Part(AT_FONT, "Sans", "Font"));
    ASSERT_NE(font, nullptr);
    // A longer string measures wider.
    EXPECT_GT(font->TextWidth("Tinmarch"), font->TextWidth("Tin"));
    EXPECT_GE(font->TextHeight(), 20);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "NoFile"), nullptr);
    EXPECT_EQ(loader.AssetInfo(AT_FONT, "NoSize"), nullptr);

    // The sound's object is an integer handle, not zero once loaded, and is what Play takes.
    auto* handle = static_cast<std::intptr_t*>(Part(AT_SOUND, "Beep", "Sound"));
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(*handle, 0);
    EXPECT_TRUE(sound->Play(*handle, 0));
    EXPECT_EQ(loader.AssetInfo(AT_SOUND, "Silent"), nullptr);

    // No plug-in attaches meshes, so Cube stays without an object.
    EXPECT_EQ(loader.AssetInfo(AT_MESH, "Cube"), nullptr);
}

// Attachment failures are reported while Initialize runs, prefixed with the class and operation
// that tried.
TEST_F(SdlMediaAssetsTest, AssetsThatCannotBeBuiltAreReportedUnderTheOperationThatTried) {
    // The plug-ins report into their own copy of the debug output; objects
    // of the same classes built here report where the capture listens.
    renderer->Release();
    sound->Release();
    SdlRender::SdlRenderer ownRenderer;
    SdlMedia::SdlSound ownSound;
    NRV::DebugCapture capture;
    ASSERT_TRUE(ownSound.Initialize(&registry, window.get(), 16));
    // The capture must already exist here, because Initialize is when assets are attached and the
    // failures are reported.
    ASSERT_TRUE(ownRenderer.Initialize(640, 480, 16, window.get(), false, &registry));
    for (const char* message : {"SdlRenderer::AttachAssets Section orphan: image nowhere not found",
                                "SdlSound::AttachAssets Sound Silent not loaded"}) {
        EXPECT_TRUE(capture.Contains(message)) << message;
    }
    ownRenderer.Release();
    ownSound.Release();
}

TEST_F(SdlMediaAssetsTest, DamagedPicturesAndSoundsAreReportedWhenFirstUsed) {
    // Their headers pass, so they are attached; what is wrong shows only
    // when they are decoded, at the first drawing or playing.
    GrafikTest::PngSpec png;
    png.width = 4;
    png.height = 2;
    // Eight rows of bytes valued 7, of which only the first 40 encoded bytes are written, so the
    // signature and header survive but the image data is cut off.
    png.rows.assign(8, 7);
    std::vector<std::uint8_t> encoded = GrafikTest::EncodePng(png);
    std::ofstream(File("broken.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded.data()), 40);
    // A valid RIFF/WAVE signature followed by bytes that are not sound data.
    std::ofstream(File("garbled.wav"), std::ios::binary) << "RIFF....WAVEnot a sound at all";
    std::ofstream(File("more.assetproject"))
        << "<AssetProject>\n"
           "<AssetGroup Type=\"Image\"><Image Name=\"broken\" File=\""
        << File("broken.png")
        << "\"/></AssetGroup>\n"
           "<AssetGroup Type=\"ImageSection\"><Section Name=\"broken.whole\" "
           "Image=\"broken\"/></AssetGroup>\n"
           "<AssetGroup Type=\"Sound\"><Sound Name=\"Garbled\" File=\""
        << File("garbled.wav") << "\"/></AssetGroup>\n</AssetProject>\n";
    // Loaded into the same loader; the plug-ins are then rebuilt so that attaching covers the new
    // assets too.
    ASSERT_TRUE(loader.LoadProject(File("more.assetproject")));
    renderer->Release();
    sound->Release();
    SdlRender::SdlRenderer ownRenderer;
    SdlMedia::SdlSound ownSound;
    NRV::DebugCapture capture;
    ASSERT_TRUE(ownSound.Initialize(&registry, window.get(), 16));
    ASSERT_TRUE(ownRenderer.Initialize(640, 480, 16, window.get(), false, &registry));
    Zandrel::XTexture* broken = Texture("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Width(), 4);
    EXPECT_EQ(broken->Height(), 2);
    auto* garbled = static_cast<std::intptr_t*>(Part(AT_SOUND, "Garbled", "Sound"));
    ASSERT_NE(garbled, nullptr);
    // Nothing is reported at attach time for either damaged file.
    EXPECT_FALSE(capture.Contains("broken"));
    EXPECT_FALSE(capture.Contains("Garbled"));

    ASSERT_TRUE(ownRenderer.BeginScene());
    ownRenderer.SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
    ownRenderer.DrawSection(0, 0, *Section("broken.whole"), 0xFFFFFFFF, 40, 40, 0);
    ownRenderer.EndScene();
    // The decode failure is reported at the first draw, and the picture leaves (20, 20), inside
    // the 40 x 40 area, black.
    EXPECT_TRUE(capture.Contains("SdlRenderer::Draw Image"));
    ASSERT_TRUE(ownRenderer.SaveScreenshot(File("shot.tga")));
    EXPECT_EQ(SdlTest::ReadTga(File("shot.tga")).At(20, 20), 0xFF000000u);

    EXPECT_FALSE(ownSound.Play(*garbled, 0));
    EXPECT_TRUE(capture.Contains("SdlSound::Play"));
    // A good sound still plays after another one failed.
    EXPECT_TRUE(ownSound.Play(*static_cast<std::intptr_t*>(Part(AT_SOUND, "Beep", "Sound")), 0));
    ownRenderer.Release();
    ownSound.Release();
}

// On the software renderer, a picture drawn only through scaled copies has its decoded pixels
// given back once they go unused for more than EVICT_AFTER_SCENES scenes. A new size then decodes
// the file again and shows the new top row. A picture drawn directly once keeps its pixels and
// still shows the old top row.
TEST_F(SdlMediaAssetsTest, SoftwareRendererGivesBackPicturesDrawnOnlyThroughCopies) {
    // Which pixels the renderer holds shows in what it draws after the file
    // changed: held pixels draw the old picture, decoded ones the new.
    constexpr std::uint32_t NEW_TOP = 0xFF00FFFF;
    struct Case {
        const char* name;
        float firstWidth; // -1: the section's own size, drawn directly
        std::uint32_t laterNewSize;
    };
    const Case cases[] = {
        {"drawn only through copies: decoded again", 40, NEW_TOP},
        {"drawn directly once: kept", -1, PNG_TOP},
    };
    renderer->Release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePng(PNG_TOP, PNG_BOTTOM);
        SdlRender::SdlRenderer own;
        ASSERT_TRUE(own.Initialize(640, 480, 16, window.get(), false, &registry));
        // The test needs the software renderer, since that is the renderer whose pixel handling it
        // checks.
        ASSERT_FALSE(own.Accelerated());
        const Zandrel::tImageSection png = *Section("png.whole");
        auto scene = [&](float width) {
            ASSERT_TRUE(own.BeginScene());
            own.SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
            // Height is half the width, matching the 4 x 2 PNG; -1 for both draws at the section's
            // own size.
            own.DrawSection(0, 0, png, 0xFFFFFFFF, width, width < 0 ? -1 : width / 2, 0);
            own.EndScene();
        };
        auto corner = [&] {
            EXPECT_TRUE(own.SaveScreenshot(File("shot.tga")));
            // Pixel (1, 0) lies in the top row at every size drawn.
            return SdlTest::ReadTga(File("shot.tga")).At(1, 0);
        };

        scene(c.firstWidth);
        EXPECT_EQ(corner(), PNG_TOP);
        WritePng(NEW_TOP, PNG_BOTTOM);
        scene(48); // soon after: the pixels are still held
        EXPECT_EQ(corner(), PNG_TOP);
        // EVICT_AFTER_SCENES + 1 scenes, each reusing the 48-wide copy, so the source pixels go
        // unused long enough to pass the limit.
        for (long long i = 0; i <= SdlRender::SdlRenderer::EVICT_AFTER_SCENES; ++i) {
            scene(48);
        }
        EXPECT_EQ(corner(), PNG_TOP); // copies stay
        // Width 56 needs a new copy, so the source pixels must be had again: decoded from the
        // changed file if they were given back, or the held old ones if kept.
        scene(56);
        EXPECT_EQ(corner(), c.laterNewSize);
        own.Release();
    }
}

TEST_F(SdlMediaAssetsTest, RendererTellsTheGuiOnBehalfOfTheLoader) {
    // The loader's one notification reaches the GUI through the renderer, exactly once.
    EXPECT_EQ(gui.received, std::vector<std::string>{"AssetLoader.AssetsLoaded"});
}

TEST_F(SdlMediaAssetsTest, WithoutAGuiTheNotificationIsReportedAndAttachingGoesOn) {
    renderer->Release();
    registry.RemoveService("GUI");
    NRV::DebugCapture capture;
    ASSERT_TRUE(renderer->Initialize(640, 480, 16, window.get(), false, &registry));
    // The missing GUI is reported, yet textures are attached all the same.
    EXPECT_TRUE(capture.Contains("IEnvironment::NotifyService Service GUI unknown!"));
    EXPECT_NE(Texture("tga"), nullptr);
}

TEST_F(SdlMediaAssetsTest, DrawsSectionsOfPngAndTgaAndTextInTheFont) {
    const std::string shotPath = File("shot.tga");
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
    Zandrel::tImageSection right = *Section("tga.right");
    right.Flags = 0; // the flags' quarter turns are the drawing's business
    // At its own 4 x 6 size from (10, 10), the section covers x 10 to 13 and y 10 to 15. Its last
    // row, y 15, is the TGA's blue row 7.
    renderer->DrawSection(10, 10, right, 0xFFFFFFFF, -1, -1, 0);
    renderer->DrawSection(100, 10, *Section("png.whole"), 0xFFFFFFFF, 40, 20, 0);
    auto* font = static_cast<Zandrel::XFont*>(Part(AT_FONT, "Sans", "Font"));
    renderer->DrawText(font, 200, 100, "MMMM", 0xFFFFFFFF, 0);
    renderer->EndScene();
    ASSERT_TRUE(renderer->SaveScreenshot(shotPath));
    SdlTest::Picture shot = SdlTest::ReadTga(shotPath);
    ASSERT_EQ(shot.width, 640);

    // The TGA's right half from row 2: green, the last row blue.
    EXPECT_EQ(shot.At(10, 10), TGA_RIGHT);
    EXPECT_EQ(shot.At(13, 14), TGA_RIGHT);
    EXPECT_EQ(shot.At(13, 15), TGA_CORNER);
    // x 14 and y 16 lie just past the section, on the black background.
    EXPECT_EQ(shot.At(14, 10), 0xFF000000u);
    EXPECT_EQ(shot.At(10, 16), 0xFF000000u);
    // The PNG stretched to 40 x 20.
    EXPECT_EQ(shot.At(100, 10), PNG_TOP);
    EXPECT_EQ(shot.At(139, 19), PNG_TOP);
    EXPECT_EQ(shot.At(100, 20), PNG_BOTTOM);
    EXPECT_EQ(shot.At(139, 29), PNG_BOTTOM);
    EXPECT_EQ(shot.At(140, 20), 0xFF000000u);

    // The text leaves lit pixels within its measured width, none past it.
    const int width = font->TextWidth("MMMM");
    int lit = 0;
    for (int y = 100; y < 100 + font->TextHeight(); ++y) {
        // The scan starts 10 pixels left of the text and ends 10 past its measured width, so stray
        // pixels on either side would be caught.
        for (int x = 190; x < 200 + width + 10; ++x) {
            if (shot.Rgb(x, y) != 0) {
                EXPECT_GE(x, 200);
                EXPECT_LT(x, 200 + width);
                ++lit;
            }
        }
    }
    // More than 80 lit pixels, i.e. over 20 for each of the four letters.
    EXPECT_GT(lit, 4 * 20);
}

TEST_F(SdlMediaAssetsTest, ReleaseLeavesNoAttachedObjectBehind) {
    // Six objects are the renderer's (2 images, 3 sections, 1 font) and one is the sound
    // plug-in's, as the counts after each Release show.
    EXPECT_EQ(AttachedCount(), 7); // 2 images, 3 sections, 1 font, 1 sound
    renderer->Release();
    EXPECT_EQ(AttachedCount(), 1);
    sound->Release();
    EXPECT_EQ(AttachedCount(), 0);
    registry.RemoveService("AssetLoader");
    NRV::DebugCapture capture;
    loader.ReleaseAssets();
    // Once both plug-ins have detached, releasing the assets reports nothing.
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(SdlMediaAssetsTest, ReleaseLeavesObjectsOthersAttachedSinceAlone) {
    XAssetSound mine(42);
    // Replaces the sound's object at index 0 with one set here after the plug-in attached its own.
    loader.SetAssetInfo(AT_SOUND, 0, &mine);
    sound->Release();
    EXPECT_EQ(loader.AssetInfo(AT_SOUND, 0), &mine);
    // Clears the slot before mine, which lives on the stack, goes out of scope.
    loader.SetAssetInfo(AT_SOUND, 0, nullptr);
}

TEST_F(SdlMediaAssetsTest, ALoaderLeavingTheRegistryFirstIsDetachedAtOnce) {
    registry.SetService("Renderer", renderer);
    registry.SetService("Sound", sound);
    // With both plug-ins registered as services, removing the loader detaches every object at
    // once.
    registry.RemoveService("AssetLoader");
    EXPECT_EQ(AttachedCount(), 0);
    registry.RemoveService("Sound");
    registry.RemoveService("Renderer");
    // Releasing afterwards no longer touches the loader.
    renderer->Release();
    sound->Release();
    // Registered again because TearDown removes the loader service.
    registry.SetService("AssetLoader", &loader);
}

} // namespace
