// tinmarch-icon: writes the application icon as tinmarch-<size>.png for the
// sizes a desktop's menu asks for, and as the scalable tinmarch.svg.
//
//   tinmarch-icon <icon-dir>
//
// Exit status 0 on success.
#include "Icon.h"
#include "PngWriter.h"
#include "Sheet.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <icon-dir>\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    for (int size : {48, 64, 128, 256}) {
        const std::string file = outDir + "/tinmarch-" + std::to_string(size) + ".png";
        if (!Art::WritePng(file, Art::ToRgba8(Art::DrawIcon(size)))) {
            return 1;
        }
    }
    std::ofstream svg(outDir + "/tinmarch.svg", std::ios::binary);
    svg << Art::IconSvg();
    if (!svg) {
        std::fprintf(stderr, "cannot write %s/tinmarch.svg\n", outDir.c_str());
        return 1;
    }
    return 0;
}
