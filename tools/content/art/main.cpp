// tinmarch-art: draws the game's artwork and writes the sheets and their
// manifest.
//
//   tinmarch-art <gfx-dir> [<mock-up.png>]
//
// <gfx-dir> receives the sheet PNGs, the screen backgrounds as whole
// pictures (background-*.png) and sections.tsv; the optional mock-up is
// a 640 x 480 test scene drawn the way the game draws a level, for looking at
// the artwork in place. Exit status 0 on success.
#include "Artwork.h"
#include "Backgrounds.h"
#include "Manifest.h"
#include "MockUp.h"
#include "PngWriter.h"
#include "Sheet.h"
#include "Tiles.h"
#include "Units.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <gfx-dir> [<mock-up.png>]\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];

    Art::Artwork art = Art::DrawTiles();
    art.Append(Art::DrawUnits());
    art.Append(Art::DrawBackgrounds());

    const Art::Packing packing = Art::PackSheets(art.sections);
    if (!packing.ok) {
        return 1;
    }
    for (const Art::PackedSheet& sheet : packing.sheets) {
        if (!Art::WritePng(outDir + "/" + sheet.file, Art::ToRgba8(sheet.image))) {
            return 1;
        }
    }
    // A screen draws its background as a whole image at the window's corner,
    // so each background also gets a file of its own, named after the section
    // ("Background.Title" -> "background-title.png").
    for (const Art::Section& section : art.sections) {
        const std::string prefix = "Background.";
        if (section.name.rfind(prefix, 0) != 0) {
            continue;
        }
        std::string file = "background-";
        for (char c : section.name.substr(prefix.size())) {
            file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (!Art::WritePng(outDir + "/" + file + ".png", Art::ToRgba8(section.image))) {
            return 1;
        }
    }
    std::ofstream manifest(outDir + "/sections.tsv", std::ios::binary);
    manifest << Art::ManifestText(packing, art);
    if (!manifest) {
        std::fprintf(stderr, "cannot write %s/sections.tsv\n", outDir.c_str());
        return 1;
    }
    if (argc == 3 && !Art::WritePng(argv[2], Art::ToRgba8(Art::DrawMockUp(art)))) {
        return 1;
    }
    return 0;
}
