/*
 * Looks up fonts, image sections and textures in three steps: find the environment's "AssetLoader"
 * service, ask it for the asset of a given kind and name, then read one named object attached to
 * that asset. A break anywhere in that chain gives null or false.
 */
#include "gui/AssetLookup.h"

#include "assets/IAssetLoader.h"
#include "assets/MediaAssets.h"
#include "core/IEnvironment.h"

namespace GUI {

namespace {

Zandrel::Asset::IAssetLoader* Loader(NRV::IEnvironment* environment) {
    if (environment == nullptr) {
        return nullptr;
    }
    // dynamic_cast yields null when the service exists but is not an IAssetLoader, and that case
    // counts as having no loader.
    return dynamic_cast<Zandrel::Asset::IAssetLoader*>(environment->GetService("AssetLoader"));
}

// The object comes back untyped, so kind and property must agree with the cast the caller applies
// to the result.
void* Part(NRV::IEnvironment* environment, int kind, const std::string& name,
           const char* property) {
    Zandrel::Asset::IAssetLoader* loader = Loader(environment);
    if (loader == nullptr) {
        return nullptr;
    }
    Zandrel::Asset::XAsset* asset = loader->AssetInfo(kind, name);
    return asset != nullptr ? asset->Get(property) : nullptr;
}

} // namespace

bool HasAssetLoader(NRV::IEnvironment* environment) {
    return Loader(environment) != nullptr;
}

Zandrel::XFont* LookUpFont(NRV::IEnvironment* environment, const std::string& name) {
    return static_cast<Zandrel::XFont*>(Part(environment, Zandrel::Asset::AT_FONT, name, "Font"));
}

bool LookUpSection(NRV::IEnvironment* environment, const std::string& name,
                   Zandrel::tImageSection& section) {
    auto* found = static_cast<Zandrel::tImageSection*>(
        Part(environment, Zandrel::Asset::AT_IMAGE_SECTION, name, "Section"));
    if (found == nullptr) {
        return false;
    }
    // The section is copied out; on failure the caller's section is left untouched.
    section = *found;
    return true;
}

Zandrel::XTexture* LookUpTexture(NRV::IEnvironment* environment, const std::string& name) {
    return static_cast<Zandrel::XTexture*>(
        Part(environment, Zandrel::Asset::AT_IMAGE, name, "Texture"));
}

} // namespace GUI
