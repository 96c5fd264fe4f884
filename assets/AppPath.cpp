/*
 * Builds file paths under the program's folder. AppFolderFor strips trailing slashes and steps up
 * one level when the last component is Release or Debug. AppPath formats the relative part with
 * printf rules and joins it to that folder, which is computed once.
 */
#include "assets/AppPath.h"

#include "assets/XAsset.h"
#include "platform/Folders.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Zandrel::Asset {

std::string AppFolderFor(std::string_view executableFolder) {
    std::string_view folder = executableFolder;
    // The size > 1 condition keeps a lone "/" as the root instead of emptying it.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    std::size_t slash = folder.rfind('/');
    std::string_view last = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
    if (!SameNameIgnoringCase(last, "Release") && !SameNameIgnoringCase(last, "Debug")) {
        return std::string(folder);
    }
    if (slash == std::string_view::npos) {
        // A bare "Release" or "Debug" without a slash has no parent to step to, so the result is
        // empty.
        return {};
    }
    // "/Debug" gives "/", and "/a/Release/" gives "/a".
    return slash == 0 ? std::string("/") : std::string(folder.substr(0, slash));
}

std::string AppPath(const char* format, ...) {
    static const std::string folder = AppFolderFor(Platform::Folders::DataFolder());

    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    // The first pass with a null buffer only measures the length. A va_list is used up by one
    // call, so that pass gets a copy and the original serves the second pass.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string relative;
    // A negative length from a formatting error, or an empty result, leaves relative empty.
    if (length > 0) {
        std::vector<char> buffer(std::size_t(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        relative.assign(buffer.data(), std::size_t(length));
    }
    va_end(args);
    return Platform::Folders::Join(folder, relative);
}

} // namespace Zandrel::Asset
