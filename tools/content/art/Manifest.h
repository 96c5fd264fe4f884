// The machine-readable list of everything the artwork holds, from which the
// asset project is generated: data/gfx/sections.tsv.
//
// One record a line, fields separated by tabs, the kind of record first; lines
// starting with '#' are comments:
//   image      <file> <width> <height>
//   section    <name> <file> <x> <y> <width> <height>
//   animation  <name> <section>:<milliseconds> ...   (one field per frame)
//   values     <name> <key>=<value> ...              (one field per entry)
// Section rectangles are pixels of the named image, x and y the top-left corner.
#pragma once

#include "Artwork.h"
#include "Sheet.h"

#include <string>

namespace Art {

std::string ManifestText(const Packing& packing, const Artwork& art);

} // namespace Art
