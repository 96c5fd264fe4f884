#pragma once

// A loaded shared library (a plug-in). Loading gives an owner; destroying
// it unloads the library, so anything taken from it (functions, objects the
// library made) must be released before.
//
// Names resolve like this:
// - a name without "/" is a plug-in name and is looked for only in the
//   program's plug-in folder (Folders::PluginFolder), never in the current
//   folder or the system's library path, so a file dropped next to the
//   player's working folder can never be loaded instead;
// - a name with "/" is a path as given;
// - ".so" is appended when the name does not end in it.

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class DynamicLibrary {
public:
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Null (with a debug message) when the library cannot be loaded.
    static std::unique_ptr<DynamicLibrary> Load(std::string_view name);

    // The file a name resolves to (see above).
    static std::string ResolvePath(std::string_view name);

    // The exported symbol's address; null when the library lacks it.
    void* Symbol(const char* name) const;

    // The export "GetInterface" every plug-in offers: a function without
    // arguments that gives the plug-in's object.
    using GetInterfaceFunction = void* (*)();
    GetInterfaceFunction GetInterface() const;

    const std::string& Path() const { return path_; }

private:
    DynamicLibrary(void* handle, std::string path);
    void* handle_;
    std::string path_;
};

} // namespace Platform
