#pragma once

// The objects the renderer and sound plug-ins attach to the media assets,
// and what the shell's accessors read from them. The plug-in creates them,
// attaches them with SetAssetInfo (IAssetLoader.h shows how), keeps them
// and detaches them again before it deletes them. The referenced texture,
// font and sound belong to the plug-in too.
//
// Description attributes the plug-ins read (paths are relative to the
// program's folder, see AppPath.h):
//   Image        "File": the image file; the texture made from it
//   ImageSection "Image": name of the Image asset; "X", "Y", "W", "H": the
//                rectangle in pixels (W and H -1 or missing: the whole
//                image); "Flags": the section record's flags (decimal)
//   Font         "File": the font file; "Size": the height in pixels
//   Sound        "File": the sound file
// Every asset element also carries its "Name".

#include "assets/XAsset.h"
#include "plugins/RenderTypes.h"

#include <cstdint>

namespace Zandrel::Asset {

// Get("Texture") gives the XTexture itself (it may be null).
class XAssetImage : public XAsset {
public:
    explicit XAssetImage(XTexture* texture = nullptr) : Texture(texture) {}
    void* Get(std::string_view property) override;

    XTexture* Texture;
};

// Get("Section") gives a pointer to the tImageSection record, which the
// accessor copies.
class XAssetImageSection : public XAsset {
public:
    explicit XAssetImageSection(const tImageSection& section = {}) : Section(section) {}
    void* Get(std::string_view property) override;

    tImageSection Section;
};

// Get("Font") gives the XFont itself.
class XAssetFont : public XAsset {
public:
    explicit XAssetFont(XFont* font = nullptr) : Font(font) {}
    void* Get(std::string_view property) override;

    XFont* Font;
};

// Get("Sound") gives a pointer to the std::intptr_t handle that
// XSound::Play takes (0: nothing to play).
class XAssetSound : public XAsset {
public:
    explicit XAssetSound(std::intptr_t handle = 0) : Handle(handle) {}
    void* Get(std::string_view property) override;

    std::intptr_t Handle;
};

} // namespace Zandrel::Asset
