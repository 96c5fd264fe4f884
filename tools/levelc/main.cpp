// levelc: compiles level sources into level files.
//   tinmarch_levelc <source.lvl> <out.dat>
//   tinmarch_levelc --all <folder>     every <name>.lvl there to <name>.dat
// Exits with 1 on the first source in error, naming it.

#include "tools/levelc/LevelSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads, compiles and writes one level. Each failure prints one message to stderr naming the file
// and returns false, and main turns that into exit code 1.
bool Compile(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::string text, error;
    std::vector<std::uint8_t> bytes;
    if (!TM::Content::ReadTextFile(source.string(), text)) {
        std::fprintf(stderr, "levelc: cannot read %s\n", source.c_str());
        return false;
    }
    if (!TM::Content::CompileLevelText(text, bytes, error)) {
        std::fprintf(stderr, "levelc: %s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Checked after the write, which also catches a target that could not be opened, since a
    // failed open leaves the stream failing.
    if (!out) {
        std::fprintf(stderr, "levelc: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Compiles each ".lvl" directly inside the folder to a ".dat" beside it, without recursing,
    // and stops at the first failure; the count is printed only when all of them succeed.
    if (argc == 3 && std::string(argv[1]) == "--all") {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
            if (entry.path().extension() != ".lvl") {
                continue;
            }
            std::filesystem::path target = entry.path();
            target.replace_extension(".dat");
            if (!Compile(entry.path(), target)) {
                return 1;
            }
            ++count;
        }
        std::printf("levelc: %d levels\n", count);
        return 0;
    }
    // Any other pair of arguments is taken as a single source and target.
    if (argc == 3) {
        return Compile(argv[1], argv[2]) ? 0 : 1;
    }
    // Wrong arguments exit with 2, apart from compile failures, which exit with 1.
    std::fprintf(stderr, "usage: tinmarch_levelc <source.lvl> <out.dat> | --all <folder>\n");
    return 2;
}
