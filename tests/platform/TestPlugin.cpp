// A minimal plug-in for the dynamic-library tests: its interface object is
// a known number.

namespace {
int pluginObject = 4711;
}

extern "C" __attribute__((visibility("default"))) void* GetInterface() {
    return &pluginObject;
}
