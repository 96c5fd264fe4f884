#include "platform/SessionBusGuard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Platform {

namespace {

constexpr const char* ADDRESS = "DBUS_SESSION_BUS_ADDRESS";

// An address of a transport libdbus does not know: refused at once, with no
// helper started and nothing connected.
constexpr const char* NO_BUS = "disabled:";

// Where libdbus looks when no address is given: the user's own socket.
bool RuntimeBusExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return false;
    }
    std::string path = std::string(runtime) + "/bus";
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

} // namespace

SessionBusGuard::SessionBusGuard() {
    const char* address = std::getenv(ADDRESS);
    if ((address != nullptr && *address != '\0') || RuntimeBusExists()) {
        return;
    }
    active_ = setenv(ADDRESS, NO_BUS, 1) == 0;
}

SessionBusGuard::~SessionBusGuard() {
    if (active_) {
        unsetenv(ADDRESS);
    }
}

} // namespace Platform
