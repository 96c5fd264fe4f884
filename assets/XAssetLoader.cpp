/*
 * Maps asset kinds to and from their project names and implements the loader: LoadDocument keeps a
 * deep copy of each usable group and records its children by name, and lookups by index or name go
 * through a per-kind index that is built lazily. Index order comes from the std::map of names, so
 * a new name shifts later indices and marks the kind for reindexing, while overwriting a duplicate
 * name keeps the index valid. ReleaseAssets drops everything at once, including the copied
 * elements handed out earlier.
 */
#include "assets/XAssetLoader.h"

#include "platform/DebugOutput.h"
#include "util/XML.h"
#include "util/XMLElement.h"

#include <array>
#include <cinttypes>
#include <cstdint>
#include <utility>

namespace Zandrel::Asset {

using NRV::Strings::XML;
using NRV::Strings::XMLElement;

namespace {

// One entry per kind, AT_IMAGE to AT_VALUE_TABLE; AT_NONE has no entry, so AssetTypeName(0) falls
// through to the empty view.
constexpr std::array<std::pair<std::string_view, AssetType>, 13> TYPE_NAMES{{
    {"Image", AT_IMAGE},
    {"ImageSection", AT_IMAGE_SECTION},
    {"Animation", AT_ANIMATION},
    {"Sound", AT_SOUND},
    {"Font", AT_FONT},
    {"Textbase", AT_TEXTBASE},
    {"Mesh", AT_MESH},
    {"Spline", AT_SPLINE},
    {"GUIComponent", AT_GUI_COMPONENT},
    {"Tileset", AT_TILESET},
    {"Layered Map", AT_LAYERED_MAP},
    {"ParameterTable", AT_PARAMETER_TABLE},
    {"ValueTable", AT_VALUE_TABLE},
}};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

AssetType AssetTypeFromName(std::string_view typeName) {
    for (const auto& [name, type] : TYPE_NAMES) {
        if (name == typeName) {
            return type;
        }
    }
    return AT_NONE;
}

std::string_view AssetTypeName(int kind) {
    for (const auto& [name, type] : TYPE_NAMES) {
        if (type == kind) {
            return name;
        }
    }
    return {};
}

// Lengths must match first; only A-Z are folded, so "texture" equals "Texture" but non-ASCII bytes
// compare as they are.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

XAssetLoader& XAssetLoader::Instance() {
    // The debug settings must outlive the loader, whose destruction may
    // still report attached assets.
    NRV::DebugSettings::Instance();
    static XAssetLoader loader;
    return loader;
}

XAssetLoader::XAssetLoader() = default;

XAssetLoader::~XAssetLoader() {
    ReleaseAssets();
}

bool XAssetLoader::LoadProject(const std::string& fileName) {
    XML document;
    if (!document.Load(fileName)) {
        return false;
    }
    return LoadDocument(document);
}

bool XAssetLoader::LoadDocument(const XML& document) {
    const XMLElement* project = document.FindElement("AssetProject");
    if (project == nullptr) {
        return false;
    }
    for (std::size_t g = 0; g < project->ChildCount(); ++g) {
        const XMLElement* group = project->ChildAt(g);
        if (group->Type() != "AssetGroup") {
            continue;
        }
        AssetType kind = AssetTypeFromName(group->Attribute("Type"));
        if (kind == AT_NONE) {
            continue;
        }
        // An empty group creates no kind record, so it neither counts for AssetCount nor becomes
        // the kind's group for AssetElement(kind, -1).
        if (group->ChildCount() == 0) {
            continue;
        }
        KindRecord* record = &kinds_[kind];
        // Entries point into this deep copy; the unique_ptr keeps the element at a fixed address
        // even when the vector grows.
        record->groups.push_back(group->Clone(true));
        const XMLElement& copy = *record->groups.back();
        for (std::size_t a = 0; a < copy.ChildCount(); ++a) {
            const XMLElement* asset = copy.ChildAt(a);
            const std::string& name = asset->Attribute("Name");
            auto [it, added] = record->assets.try_emplace(name);
            // A duplicate name reuses the existing entry: the old element pointer is reported,
            // then replaced, and any object attached to it is forgotten.
            if (!added) {
                NRV::Error("Asset Info was already allocated! (%" PRIxPTR ", type %d) for %s",
                           reinterpret_cast<std::uintptr_t>(it->second.element), int(kind),
                           name.c_str());
            }
            it->second.element = asset;
            it->second.object = nullptr;
            // Only a new name shifts the ascending order and needs a rebuild; a duplicate changes
            // an entry in place, whose address order and byName already hold.
            record->indexed = record->indexed && !added;
        }
    }
    return true;
}

void XAssetLoader::ReleaseAssets() {
    for (auto& [kind, record] : kinds_) {
        for (auto& [name, entry] : record.assets) {
            if (entry.object != nullptr) {
                NRV::Error("Asset %s is still allocated!", name.c_str());
            }
        }
    }
    // Destroys the group copies, so element pointers from AssetElement become invalid; attached
    // objects are only reported, never deleted.
    kinds_.clear();
}

XAssetLoader::KindRecord* XAssetLoader::Kind(int kind) {
    auto it = kinds_.find(kind);
    return it == kinds_.end() ? nullptr : &it->second;
}

// Bounds are checked against the map before indexing; with names "b", "a", "c", index 0 is "a" and
// index 3 gives null.
XAssetLoader::EntryMap::value_type* XAssetLoader::At(int kind, int index) {
    KindRecord* record = Kind(kind);
    if (record == nullptr || index < 0 || std::size_t(index) >= record->assets.size()) {
        return nullptr;
    }
    Index(*record);
    return record->order[std::size_t(index)];
}

void XAssetLoader::Index(KindRecord& record) {
    if (record.indexed) {
        return;
    }
    record.order.clear();
    record.order.reserve(record.assets.size());
    record.byName.clear();
    record.byName.reserve(record.assets.size());
    // std::map nodes never move, so the stored pointers and the string_view keys into the map's
    // names stay valid until entries are erased, which only the clear in ReleaseAssets does here.
    for (auto& item : record.assets) {
        record.order.push_back(&item);
        record.byName.emplace(item.first, &item.second);
    }
    record.indexed = true;
}

XAsset* XAssetLoader::AssetInfo(int kind, int index) {
    auto* item = At(kind, index);
    return item == nullptr ? nullptr : item->second.object;
}

XAsset* XAssetLoader::AssetInfo(int kind, const std::string& name) {
    KindRecord* record = Kind(kind);
    if (record == nullptr) {
        return nullptr;
    }
    Index(*record);
    auto it = record->byName.find(name);
    return it == record->byName.end() ? nullptr : it->second->object;
}

int XAssetLoader::AssetCount(int kind) {
    KindRecord* record = Kind(kind);
    return record == nullptr ? 0 : int(record->assets.size());
}

const XMLElement* XAssetLoader::AssetElement(int kind, int index) {
    // -1 is the only negative index with a meaning; other negatives fail the bounds check in At.
    if (index == -1) {
        KindRecord* record = Kind(kind);
        return record == nullptr || record->groups.empty() ? nullptr : record->groups.front().get();
    }
    auto* item = At(kind, index);
    return item == nullptr ? nullptr : item->second.element;
}

void XAssetLoader::SetAssetInfo(int kind, int index, XAsset* object) {
    if (auto* item = At(kind, index)) {
        item->second.object = object;
    }
}

std::string XAssetLoader::AssetAttribute(int kind, int index, const std::string& attribute) {
    auto* item = At(kind, index);
    // LoadDocument sets every entry's element right after creating it, so the attribute read needs
    // no null check.
    return item == nullptr ? std::string() : item->second.element->Attribute(attribute);
}

std::string XAssetLoader::AssetName(int kind, int index) {
    auto* item = At(kind, index);
    return item == nullptr ? std::string() : item->first;
}

} // namespace Zandrel::Asset
