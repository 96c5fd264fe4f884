/*
 * Each media object's Get knows one property name, matched ignoring letter case: images and fonts
 * return their stored pointer, sections and sounds the address of their own member; any other name
 * gives null.
 */
#include "assets/MediaAssets.h"

namespace Zandrel::Asset {

void* XAssetImage::Get(std::string_view property) {
    return SameNameIgnoringCase(property, "Texture") ? Texture : nullptr;
}

void* XAssetImageSection::Get(std::string_view property) {
    return SameNameIgnoringCase(property, "Section") ? &Section : nullptr;
}

void* XAssetFont::Get(std::string_view property) {
    return SameNameIgnoringCase(property, "Font") ? Font : nullptr;
}

void* XAssetSound::Get(std::string_view property) {
    return SameNameIgnoringCase(property, "Sound") ? &Handle : nullptr;
}

} // namespace Zandrel::Asset
