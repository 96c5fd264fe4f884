// The renderer's media assets: textures of Image assets, section records of
// ImageSection assets and fonts of Font assets, attached to the assets of
// the registry's loader.

#include "Common/Grafik/IImageFormatManager.h"
#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/PixelFormat.h"
#include "assets/AppPath.h"
#include "assets/MediaAssets.h"
#include "core/IEnvironment.h"
#include "platform/DebugOutput.h"
#include "sdl/renderer/GlyphFont.h"
#include "sdl/renderer/SdlRenderer.h"
#include "sdl/renderer/SdlTexture.h"
#include "support/NumberText.h"

#include <algorithm>

namespace SdlRender {

namespace {

using Zandrel::Asset::AT_FONT;
using Zandrel::Asset::AT_IMAGE;
using Zandrel::Asset::AT_IMAGE_SECTION;
using Zandrel::Asset::IAssetLoader;

// Larger fonts would make FreeType render glyphs of any size the project
// names; nothing on a 640 x 480 screen needs more.
constexpr int MAX_FONT_SIZE = 512;

// Files of the project are relative to the program's folder; an absolute
// path is taken as it is.
std::string AssetFile(const std::string& file) {
    if (!file.empty() && file.front() == '/') {
        return file;
    }
    return Zandrel::Asset::AppPath("%s", file.c_str());
}

// A size attribute: missing or negative means the whole texture (-1).
std::int32_t SizeAttribute(IAssetLoader& loader, int index, const char* name) {
    std::string text = loader.AssetAttribute(AT_IMAGE_SECTION, index, name);
    if (text.empty()) {
        return -1;
    }
    std::int32_t value = NRV::Strings::ParseInt(text);
    return value < 0 ? -1 : value;
}

} // namespace

void SdlRenderer::ServiceRemoved(const std::string& name, NRV::IService* service) {
    assets_.ServiceRemoved(name, service);
}

void SdlRenderer::AttachAssets(NRV::IEnvironment* registry) {
    IAssetLoader* loader = assets_.Begin(registry);
    if (loader == nullptr) {
        return;
    }
    AttachImages(*loader, *registry);
    AttachSections(*loader);
    AttachFonts(*loader);
    // Meshes are not used by the game: nothing is attached to them.
    registry->NotifyService("GUI", "AssetsLoaded", loader);
}

void SdlRenderer::AttachImages(IAssetLoader& loader, NRV::IEnvironment& registry) {
    const int count = loader.AssetCount(AT_IMAGE);
    if (count == 0) {
        return;
    }
    // Our own codecs read every picture, through the registry's service:
    // the plug-in's copy of the process-wide manager would be a second one.
    auto* images =
        static_cast<NRV::Graphic::IImageFormatManager*>(registry.GetService("ImageLoader"));
    if (images == nullptr) {
        NRV::DebugPrint("SdlRenderer::AttachAssets No ImageLoader, %d images not loaded", count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::string file = AssetFile(loader.AssetAttribute(AT_IMAGE, i, "File"));
        int width = 0;
        int height = 0;
        if (!images->ImageSize(file, width, height) || !SizeAllowed(width, height)) {
            NRV::DebugPrint("SdlRenderer::AttachAssets Image %s not loaded",
                            loader.AssetAttribute(AT_IMAGE, i, "Name").c_str());
            continue;
        }
        // Decoded when first drawn (Ready).
        textures_.push_back(std::make_unique<SdlTexture>(std::move(file), width, height));
        textureSet_.insert(textures_.back().get());
        texturesChanged_ = true;
        assets_.Attach(AT_IMAGE, i,
                       std::make_unique<Zandrel::Asset::XAssetImage>(textures_.back().get()));
    }
}

void SdlRenderer::AttachSections(IAssetLoader& loader) {
    for (int i = 0; i < loader.AssetCount(AT_IMAGE_SECTION); ++i) {
        const std::string imageName = loader.AssetAttribute(AT_IMAGE_SECTION, i, "Image");
        Zandrel::tImageSection section;
        Zandrel::Asset::XAsset* image = loader.AssetInfo(AT_IMAGE, imageName);
        section.Texture =
            image != nullptr ? static_cast<Zandrel::XTexture*>(image->Get("Texture")) : nullptr;
        section.X = NRV::Strings::ParseInt(loader.AssetAttribute(AT_IMAGE_SECTION, i, "X"));
        section.Y = NRV::Strings::ParseInt(loader.AssetAttribute(AT_IMAGE_SECTION, i, "Y"));
        section.Width = SizeAttribute(loader, i, "W");
        section.Height = SizeAttribute(loader, i, "H");
        section.Flags = std::uint32_t(
            NRV::Strings::ParseInt(loader.AssetAttribute(AT_IMAGE_SECTION, i, "Flags")));
        if (section.Texture == nullptr) {
            // Left unattached, so the shell's accessor reports it missing
            // rather than handing out a section that draws nothing.
            NRV::DebugPrint("SdlRenderer::AttachAssets Section %s: image %s not found",
                            loader.AssetAttribute(AT_IMAGE_SECTION, i, "Name").c_str(),
                            imageName.c_str());
            continue;
        }
        // A rectangle reaching past the texture would have the drawing
        // sample outside it; it is cut to the texture.
        const int textureWidth = section.Texture->Width();
        const int textureHeight = section.Texture->Height();
        const int x = std::clamp(section.X, 0, textureWidth);
        const int y = std::clamp(section.Y, 0, textureHeight);
        const int width =
            section.Width < 0 ? textureWidth - x : std::min(section.Width, textureWidth - x);
        const int height =
            section.Height < 0 ? textureHeight - y : std::min(section.Height, textureHeight - y);
        if (x != section.X || y != section.Y || (section.Width >= 0 && width != section.Width) ||
            (section.Height >= 0 && height != section.Height)) {
            NRV::DebugPrint("SdlRenderer::AttachAssets Section %s cut to its image",
                            loader.AssetAttribute(AT_IMAGE_SECTION, i, "Name").c_str());
        }
        section.X = x;
        section.Y = y;
        section.Width = width;
        section.Height = height;
        section.UpdateCoordinates();
        assets_.Attach(AT_IMAGE_SECTION, i,
                       std::make_unique<Zandrel::Asset::XAssetImageSection>(section));
    }
}

void SdlRenderer::AttachFonts(IAssetLoader& loader) {
    for (int i = 0; i < loader.AssetCount(AT_FONT); ++i) {
        const std::string name = loader.AssetAttribute(AT_FONT, i, "Name");
        const int size = NRV::Strings::ParseInt(loader.AssetAttribute(AT_FONT, i, "Size"));
        if (size <= 0 || size > MAX_FONT_SIZE) {
            NRV::DebugPrint("SdlRenderer::AttachAssets Font %s: size %d not within 1..%d",
                            name.c_str(), size, MAX_FONT_SIZE);
            continue;
        }
        // The project's sizes are points at 72 dots per inch: pixels.
        std::unique_ptr<GlyphFont> font =
            GlyphFont::Open(renderer_, AssetFile(loader.AssetAttribute(AT_FONT, i, "File")), size);
        if (font == nullptr) {
            NRV::DebugPrint("SdlRenderer::AttachAssets Font %s not loaded", name.c_str());
            continue;
        }
        fonts_.push_back(std::move(font));
        assets_.Attach(AT_FONT, i,
                       std::make_unique<Zandrel::Asset::XAssetFont>(fonts_.back().get()));
    }
}

} // namespace SdlRender
