#pragma once

// The asset loader's interface, reached through the service "AssetLoader".
//
// The loader keeps, for every asset kind (XAsset.h), the kind's first
// "AssetGroup" element and the description element of every asset by name.
// Assets of a kind are numbered 0 .. count - 1 in ascending name order
// (byte order, case-sensitive); the index-based operations use that number.
// The loader reads no data files itself: other parts read an asset's
// description, build their object and attach it with SetAssetInfo, so later
// lookups through AssetInfo return it. Attached objects are never owned by
// the loader.
//
// How a plug-in attaches its objects, with the registry it was given:
//
//     auto* loader = static_cast<Zandrel::Asset::IAssetLoader*>(
//         environment->GetService("AssetLoader"));   // null: no assets
//     for (int i = 0; i < loader->AssetCount(AT_IMAGE); ++i) {
//         std::string file = loader->AssetAttribute(AT_IMAGE, i, "File");
//         ... build an XAssetImage ...
//         loader->SetAssetInfo(AT_IMAGE, i, image);
//     }
//
// The service registered as "AssetLoader" is always an IAssetLoader, so the
// static_cast is sound (a dynamic_cast works too). Before releasing its
// objects the plug-in sets every attachment it made back to null.
// When the renderer has attached its objects it sends "AssetsLoaded" to
// "GUI" through the loader (loader->NotifyService("GUI", "AssetsLoaded")),
// so the GUI sees the message as coming from "AssetLoader".
//
// Kinds and indices out of range are a normal case: null, 0 or "".

#include "assets/XAsset.h"
#include "core/IService.h"

#include <string>

namespace NRV::Strings {
class XMLElement;
}

namespace Zandrel::Asset {

class IAssetLoader : public NRV::IService {
public:
    // Reads the asset project and adds its assets to the store; false when
    // the file cannot be read, is not XML or holds no "AssetProject" (the
    // store is then unchanged).
    virtual bool LoadProject(const std::string& fileName) = 0;
    // Forgets every group and asset, reporting assets that still have an
    // object attached.
    virtual void ReleaseAssets() = 0;
    // The attached object, or null.
    virtual XAsset* AssetInfo(int kind, int index) = 0;
    virtual XAsset* AssetInfo(int kind, const std::string& name) = 0;
    // 0 for a kind no group named.
    virtual int AssetCount(int kind) = 0;
    // The description element; index -1 gives the kind's group element.
    // Null when the kind or index is missing. Valid until the asset is
    // replaced or released.
    virtual const NRV::Strings::XMLElement* AssetElement(int kind, int index) = 0;
    // Attaches the object (null detaches); nothing when kind or index is
    // missing.
    virtual void SetAssetInfo(int kind, int index, XAsset* object) = 0;
    // That attribute of the description element, or "".
    virtual std::string AssetAttribute(int kind, int index, const std::string& attribute) = 0;
};

} // namespace Zandrel::Asset
