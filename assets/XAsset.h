#pragma once

// The asset kinds of the asset project and the base class of every object
// attached to an asset.
//
// A kind is named in the project by the "Type" attribute of its
// "AssetGroup" (compared case-sensitively; "Layered Map" holds a space) and
// identified in code by its AT_ number. 0 is no kind.
//
// XAsset is what the loader keeps beside an asset's description once some
// part has built an object from it: the framework's own kinds (animations,
// splines, tilesets, layered maps, parameter and value tables, see
// FrameworkAssetObjects.h) and the media objects the renderer and sound
// plug-ins attach (MediaAssets.h). The loader never owns or deletes them:
// whoever attaches an object detaches it (SetAssetInfo with null) before
// deleting it.

#include <string_view>

namespace Zandrel::Asset {

enum AssetType : int {
    AT_NONE = 0,
    AT_IMAGE = 1,
    AT_IMAGE_SECTION = 2,
    AT_ANIMATION = 3,
    AT_SOUND = 4,
    AT_FONT = 5,
    AT_TEXTBASE = 6,
    AT_MESH = 7,
    AT_SPLINE = 8,
    AT_GUI_COMPONENT = 9,
    AT_TILESET = 10,
    AT_LAYERED_MAP = 11,
    AT_PARAMETER_TABLE = 12,
    AT_VALUE_TABLE = 13,
};

// The kind a group's "Type" value names, or AT_NONE.
AssetType AssetTypeFromName(std::string_view typeName);
// The "Type" value of a kind, or "" for AT_NONE and unknown numbers.
std::string_view AssetTypeName(int kind);

class XAsset {
public:
    virtual ~XAsset() = default;

    // Drops the object's content where the kind allows it; see each class.
    virtual bool Unload() { return false; }
    // A pointer to the named part of the object, or null for a name the
    // object does not know. The part belongs to the object.
    virtual void* Get(std::string_view) { return nullptr; }
};

// ASCII comparison without regard to letter case, as Get compares property
// names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace Zandrel::Asset
