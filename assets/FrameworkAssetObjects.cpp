/*
 * Fills the framework's asset objects from parsed project XML. Each Read first clears its object's
 * data, then takes values from the element's children. Get hands out a pointer to a held record,
 * chosen by property name ignoring case. Unload empties the data and returns false.
 */
#include "assets/FrameworkAssetObjects.h"

#include "support/NumberText.h"
#include "util/XMLElement.h"

namespace Zandrel::Asset {

using NRV::Strings::XMLElement;

namespace {

float Number(const XMLElement& element, std::string_view attribute) {
    // The attribute text goes through ParseFloat, and the result is narrowed to float.
    return float(NRV::Strings::ParseFloat(element.Attribute(attribute)));
}

} // namespace

// Never fails: leading space and tab-to-carriage-return characters are skipped, then one sign,
// then digits up to the first non-digit. Text with no digits gives 0.
std::int32_t ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The sum is kept unsigned, so a too-long number wraps instead of overflowing:
        // "4294967297" gives 1.
        value = value * 10u + std::uint32_t(text[i] - '0');
    }
    // Negation happens on the unsigned value before the cast, so "-5" becomes 4294967291, read
    // back as -5.
    return std::int32_t(negative ? 0u - value : value);
}

void XAssetAnimation::Read(const XMLElement& element) {
    Animation = {};
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
        const XMLElement* frame = element.ChildAt(i);
        // Children of other types are skipped, and frames keep document order.
        if (frame->Type() == "Frame") {
            Animation.Frames.push_back({frame->Attribute("Section"), Number(*frame, "Length")});
        }
    }
}

void* XAssetAnimation::Get(std::string_view property) {
    // The pointer is to the member itself, so a caller must cast it to that member's type.
    if (SameNameIgnoringCase(property, "Animation")) {
        return &Animation;
    }
    if (SameNameIgnoringCase(property, "AnimationID")) {
        return &AnimationId;
    }
    return nullptr;
}

void XAssetSpline::Read(const XMLElement& element) {
    Spline = {};
    // An element that is not a Spline leaves the spline empty.
    if (element.Type() != "Spline") {
        return;
    }
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
        const XMLElement* point = element.ChildAt(i);
        if (point->Type() != "Point") {
            continue;
        }
        tSplinePoint p;
        p.Position = {Number(*point, "X"), Number(*point, "Y"), 0};
        // Z is 0 for all three points. With the position (10, 0) and the first control (7, 2), the
        // second control becomes (13, -2).
        p.Control1 = {Number(*point, "ControlX1"), Number(*point, "ControlY1"), 0};
        // The curve stays smooth through every point: the second control
        // point always mirrors the first.
        p.Control2 = p.Position + (p.Position - p.Control1);
        Spline.Points.push_back(p);
    }
}

void* XAssetSpline::Get(std::string_view property) {
    return SameNameIgnoringCase(property, "Spline") ? &Spline : nullptr;
}

void XAssetTileset::Read(const XMLElement& element) {
    Tiles.clear();
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
        const XMLElement* tile = element.ChildAt(i);
        if (tile->Type() != "Tile") {
            continue;
        }
        tTile t;
        // Only the presence of Animation decides the kind, so a tile with both attributes is
        // animated and its Section is dropped.
        if (tile->HasAttribute("Animation")) {
            t.Animation = tile->Attribute("Animation");
        } else {
            t.Section = tile->Attribute("Section");
        }
        // Text after the digits is ignored, so "12abc" gives the flags 12.
        t.Flags = ParseDecimal(tile->Attribute("Type"));
        Tiles.push_back(std::move(t));
    }
}

bool XAssetTileset::Unload() {
    // The tiles are cleared, and the result is false whether or not any were held.
    Tiles.clear();
    return false;
}

void XAssetLayeredMap::Read(const XMLElement& element) {
    // Only the two attribute texts are stored; the data file is not opened here.
    Name = element.Attribute("Name");
    DataFile = element.Attribute("DataFile");
}

void XAssetValueList::Read(const XMLElement& element) {
    Values.clear();
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
        const XMLElement* entry = element.ChildAt(i);
        // Every child counts, whatever its type, and a repeated Name keeps the last Value.
        Values[entry->Attribute("Name")] = entry->Attribute("Value");
    }
}

bool XAssetValueList::Unload() {
    Values.clear();
    return false;
}

void XAssetValueTable::Read(const XMLElement& element) {
    Values.clear();
    Values.reserve(element.ChildCount());
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
        // One text per child, in document order, for children of any type.
        Values.push_back(element.ChildAt(i)->Text());
    }
}

bool XAssetValueTable::Unload() {
    // The values are cleared, and the result is false, as in the other Unload methods here.
    Values.clear();
    return false;
}

} // namespace Zandrel::Asset
