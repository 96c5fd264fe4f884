#include "sdl/renderer/AssetAttachments.h"

#include "core/IEnvironment.h"

#include <set>
#include <unordered_set>

namespace SdlRender {

namespace {
const std::string LOADER_NAME = "AssetLoader";
}

// A plug-in destroyed at process exit without Release may outlive the
// registry, so the objects are only freed here.
AssetAttachments::~AssetAttachments() = default;

Zandrel::Asset::IAssetLoader* AssetAttachments::Begin(NRV::IEnvironment* registry) {
    Release();
    registry_ = registry;
    // The service registered under this name is always an IAssetLoader; a
    // dynamic_cast could not see through the plug-in's hidden type
    // information anyway.
    loader_ = registry == nullptr
                  ? nullptr
                  : static_cast<Zandrel::Asset::IAssetLoader*>(registry->GetService(LOADER_NAME));
    return loader_;
}

void AssetAttachments::Attach(int kind, int index, std::unique_ptr<Zandrel::Asset::XAsset> object) {
    if (loader_ == nullptr || object == nullptr) {
        return;
    }
    loader_->SetAssetInfo(kind, index, object.get());
    objects_.emplace_back(kind, std::move(object));
}

void AssetAttachments::Detach() {
    // Only a loader still registered is known to be alive; indices may
    // have moved since (a later project adds assets), so every asset of the
    // kinds used is compared.
    if (loader_ == nullptr || registry_ == nullptr ||
        registry_->GetService(LOADER_NAME) != loader_) {
        return;
    }
    std::unordered_set<const Zandrel::Asset::XAsset*> mine;
    std::set<int> kinds;
    for (const auto& [kind, object] : objects_) {
        mine.insert(object.get());
        kinds.insert(kind);
    }
    for (int kind : kinds) {
        for (int i = 0; i < loader_->AssetCount(kind); ++i) {
            if (mine.contains(loader_->AssetInfo(kind, i))) {
                loader_->SetAssetInfo(kind, i, nullptr);
            }
        }
    }
}

void AssetAttachments::Release() {
    Detach();
    objects_.clear();
    loader_ = nullptr;
    registry_ = nullptr;
}

void AssetAttachments::ServiceRemoved(const std::string& name, NRV::IService* service) {
    if (loader_ != nullptr && name == LOADER_NAME &&
        service == static_cast<NRV::IService*>(loader_)) {
        Release();
    }
}

} // namespace SdlRender
