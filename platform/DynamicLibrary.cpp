#include "platform/DynamicLibrary.h"

#include "platform/DebugOutput.h"
#include "platform/Folders.h"

#include <dlfcn.h>

namespace Platform {

namespace {
constexpr std::string_view SUFFIX = ".so";

#ifdef TINMARCH_SANITIZED
// The leak checker runs at process exit and can only name, and the
// suppressions only match, code that is still mapped then: under the
// sanitizers an unloaded library stays in memory.
constexpr int KEEP_MAPPED = RTLD_NODELETE;
#else
constexpr int KEEP_MAPPED = 0;
#endif
} // namespace

DynamicLibrary::DynamicLibrary(void* handle, std::string path)
    : handle_(handle), path_(std::move(path)) {}

DynamicLibrary::~DynamicLibrary() {
    dlclose(handle_);
}

std::string DynamicLibrary::ResolvePath(std::string_view name) {
    std::string path(name);
    if (!path.ends_with(SUFFIX)) {
        path += SUFFIX;
    }
    if (path.find('/') == std::string::npos) {
        path = Folders::Join(Folders::PluginFolder(), path);
    }
    return path;
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(std::string_view name) {
    if (name.empty()) {
        NRV::DebugPrint("DynamicLibrary::Load No library name");
        return nullptr;
    }
    std::string path = ResolvePath(name);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | KEEP_MAPPED);
    if (handle == nullptr) {
        const char* why = dlerror();
        NRV::DebugPrint("DynamicLibrary::Load %s: %s", path.c_str(), why != nullptr ? why : "");
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, std::move(path)));
}

void* DynamicLibrary::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

DynamicLibrary::GetInterfaceFunction DynamicLibrary::GetInterface() const {
    return reinterpret_cast<GetInterfaceFunction>(Symbol("GetInterface"));
}

} // namespace Platform
