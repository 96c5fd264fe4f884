#pragma once

// The media objects a plug-in attaches to the assets of the "AssetLoader"
// service it finds in the registry given to its Initialize.
//
// Ownership rule: the classes of the attached objects (MediaAssets.h) are
// compiled into each plug-in, so their code and virtual tables live in the
// plug-in's library. The plug-in therefore owns every object it attaches,
// and it alone detaches and deletes them, in its Release, before the shell
// unloads the library; nobody else deletes them or keeps them past that.
// Should the loader leave the registry first, the plug-in detaches at that
// moment (ServiceRemoved, while the loader still lives), so the loader never
// holds a pointer into an unloaded library.
//
// Detaching touches only attachments that are still this object's: another
// part may have attached its own object to the same asset since.

#include "assets/IAssetLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace NRV {
class IEnvironment;
}

namespace SdlRender {

class AssetAttachments {
public:
    AssetAttachments() = default;
    // Frees the objects without touching the loader: Release first.
    ~AssetAttachments();
    AssetAttachments(const AssetAttachments&) = delete;
    AssetAttachments& operator=(const AssetAttachments&) = delete;

    // The registry's asset loader, remembered for Attach and Release; null
    // (a normal case) without a registry or a loader.
    Zandrel::Asset::IAssetLoader* Begin(NRV::IEnvironment* registry);
    // Attaches the object to that asset and keeps it.
    void Attach(int kind, int index, std::unique_ptr<Zandrel::Asset::XAsset> object);
    // Detaches what is still attached (when the loader is still the one
    // registered) and deletes every object.
    void Release();
    // To be called from the plug-in's ServiceRemoved: when our loader leaves
    // the registry, detaches and deletes everything.
    void ServiceRemoved(const std::string& name, NRV::IService* service);

    std::size_t Count() const { return objects_.size(); }

private:
    void Detach();

    NRV::IEnvironment* registry_ = nullptr;
    Zandrel::Asset::IAssetLoader* loader_ = nullptr;
    std::vector<std::pair<int, std::unique_ptr<Zandrel::Asset::XAsset>>> objects_;
};

} // namespace SdlRender
