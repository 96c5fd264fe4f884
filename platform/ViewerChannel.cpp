#include "platform/ViewerChannel.h"

namespace Platform {

bool ViewerChannel::Send(std::string_view, std::string_view) {
    return false;
}

std::string ViewerChannel::SocketPath(std::string_view viewerTitle) {
    return std::string("/tmp/") + std::string(viewerTitle);
}

} // namespace Platform
