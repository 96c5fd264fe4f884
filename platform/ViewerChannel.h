#pragma once

// The local channel between the program and the debug viewer (tools/viewer).
// It stands where a debug viewer window, found by its title and sent
// WM_COPYDATA, would be on other systems.
//
// The viewer listens on a Unix socket named after its title in the user's
// runtime folder ($XDG_RUNTIME_DIR, else a private per-user folder under
// /tmp). The folder is the user's own (mode 0700) and both sides check that
// the peer runs as the same user. The program connects on demand and keeps
// the connection; messages are framed as a 32-bit little-endian byte count
// followed by the bytes (the terminating zero included, as WM_COPYDATA's
// cbData counts it). Texts the viewer sends back arrive, framed the same
// way, in the program's message queue as WM_COPYDATA.

#include <string>
#include <string_view>

namespace Platform {

class ViewerChannel {
public:
    // Delivers one message to the viewer with that title; false when no
    // viewer is listening or the peer is not ours.
    static bool Send(std::string_view viewerTitle, std::string_view message);

    // The socket path a viewer with that title listens on.
    static std::string SocketPath(std::string_view viewerTitle);
};

} // namespace Platform
