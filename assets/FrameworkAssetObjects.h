#pragma once

// The asset objects the framework builds from the project's descriptions
// (BuildAssets) and attaches to their assets. Each Read takes the asset's
// description element and accepts anything: missing attributes read as ""
// or 0, numbers are read as far as they go.
//
// Fields of the description elements:
//   Animation      child "Frame" elements: "Section", "Length" (ms, decimal)
//   Spline         tag "Spline" (others: empty spline); child "Point"
//                  elements: "X", "Y", "ControlX1", "ControlY1",
//                  "ControlX2", "ControlY2" (decimal numbers)
//   Tileset        child "Tile" elements: "Animation" (animated tile) or
//                  "Section" (still tile), "Type" (decimal integer flags)
//   Layered Map    "Name", "DataFile"
//   ParameterTable every child: "Name" is the key, "Value" the value; a
//                  later duplicate key wins
//   ValueTable     every child: its text is the next value

#include "assets/AssetRecords.h"
#include "assets/XAsset.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace NRV::Strings {
class XMLElement;
}

namespace Zandrel::Asset {

// A decimal integer as the project writes it: blanks, a sign, digits up to
// the first other character, kept modulo 2^32; 0 without digits.
std::int32_t ParseDecimal(std::string_view text);

// Get: "Animation" gives the tAnimation, "AnimationID" the std::uint32_t id
// (any letter case). Keeps its content on Unload.
class XAssetAnimation : public XAsset {
public:
    void Read(const NRV::Strings::XMLElement& element);
    void* Get(std::string_view property) override;

    tAnimation Animation;
    std::uint32_t AnimationId = 0;
};

// Get: "Spline" gives the tSpline (any letter case). Each point's second
// control point is the mirror image of the first through the position,
// whatever the project says. Keeps its content on Unload.
class XAssetSpline : public XAsset {
public:
    void Read(const NRV::Strings::XMLElement& element);
    void* Get(std::string_view property) override;

    tSpline Spline;
};

// Unload empties it.
class XAssetTileset : public XAsset {
public:
    void Read(const NRV::Strings::XMLElement& element);
    bool Unload() override;

    std::vector<tTile> Tiles;
};

// Unload keeps the content and returns true.
class XAssetLayeredMap : public XAsset {
public:
    void Read(const NRV::Strings::XMLElement& element);
    bool Unload() override { return true; }

    std::string Name;
    std::string DataFile;
};

// A parameter table: keys case-sensitive, in byte order. Unload empties it.
class XAssetValueList : public XAsset {
public:
    void Read(const NRV::Strings::XMLElement& element);
    bool Unload() override;

    std::map<std::string, std::string> Values;
};

// A value table. Unload empties it.
class XAssetValueTable : public XAsset {
public:
    void Read(const NRV::Strings::XMLElement& element);
    bool Unload() override;

    std::vector<std::string> Values;
};

} // namespace Zandrel::Asset
