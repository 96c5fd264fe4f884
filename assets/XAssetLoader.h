#pragma once

// The process-wide asset loader (see IAssetLoader.h for the contract and
// for how plug-ins attach their objects).
//
// Project file: the first element of type "AssetProject" anywhere in the
// document; each of its "AssetGroup" children whose "Type" names a kind
// contributes every child element, whatever its tag, as one asset named by
// its "Name" attribute (missing: the empty name). Groups of unknown kinds
// and other children of the project are skipped. Several groups of one kind
// merge; the first group of a kind is the one AssetElement(kind, -1) gives.
// A name defined twice in a kind is reported and the later definition wins
// (its attachment starts empty). A second LoadProject adds to the store.
//
// Ownership: the loader owns one deep copy of each group, and the asset
// elements are the children of those copies (the project is held once);
// attached objects belong to whoever attached them.
//
// Main thread only.

#include "assets/IAssetLoader.h"
#include "core/Service.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace NRV::Strings {
class XML;
}

namespace Zandrel::Asset {

class XAssetLoader : public NRV::Service::ServiceImpl<IAssetLoader> {
public:
    // Created on first use, destroyed at process exit.
    static XAssetLoader& Instance();

    XAssetLoader();
    // Releases the assets as ReleaseAssets does.
    ~XAssetLoader() override;
    XAssetLoader(const XAssetLoader&) = delete;
    XAssetLoader& operator=(const XAssetLoader&) = delete;

    bool LoadProject(const std::string& fileName) override;
    // LoadProject's work on a document already read.
    bool LoadDocument(const NRV::Strings::XML& document);
    void ReleaseAssets() override;
    XAsset* AssetInfo(int kind, int index) override;
    XAsset* AssetInfo(int kind, const std::string& name) override;
    int AssetCount(int kind) override;
    const NRV::Strings::XMLElement* AssetElement(int kind, int index) override;
    void SetAssetInfo(int kind, int index, XAsset* object) override;
    std::string AssetAttribute(int kind, int index, const std::string& attribute) override;

    // The asset's name, or "".
    std::string AssetName(int kind, int index);

private:
    struct Entry {
        const NRV::Strings::XMLElement* element = nullptr; // in one of the groups
        XAsset* object = nullptr;
    };
    using EntryMap = std::map<std::string, Entry>;
    struct KindRecord {
        // The kind's groups in the order read; the first is the kind's group.
        std::vector<std::unique_ptr<NRV::Strings::XMLElement>> groups;
        EntryMap assets;
        // The entries in index order, and by name for lookups made every
        // frame (a unit's picture: hashed rather than walked down the tree;
        // views into the map's keys). Both rebuilt after the map gains an
        // entry.
        std::vector<EntryMap::value_type*> order;
        std::unordered_map<std::string_view, Entry*> byName;
        bool indexed = false;
    };

    KindRecord* Kind(int kind);
    // The record's order and byName, rebuilt when it is not indexed.
    static void Index(KindRecord& record);
    EntryMap::value_type* At(int kind, int index);

    std::map<int, KindRecord> kinds_;
};

} // namespace Zandrel::Asset
