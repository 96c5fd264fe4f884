#pragma once

// The program's side of the channel to the debug viewer (tools/viewer). It
// stands where a debug viewer window, found by its title and sent
// WM_COPYDATA, would be on other systems; the socket and its framing are
// described in ViewerSocket.h and ViewerFrames.h.
//
// The program connects on demand: on every Send while no connection to that
// viewer exists, and, for the viewer of NRV::VIEWER_TITLE, from the message
// pump (Poll) at most about once a second. A connection is kept until the
// viewer goes away. Texts the viewer sends back are handed to Poll's
// receiver, which the message queue turns into WM_COPYDATA for the main
// window.
//
// Reentrancy: the channel reports its own troubles on standard error, never
// through the debug output (which would come back here); a Send made while
// the channel is busy answers false.

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class ViewerChannel {
public:
    // Delivers one message to the viewer with that title; false when no
    // viewer is listening, the peer is not ours or the viewer is stalled.
    static bool Send(std::string_view viewerTitle, std::string_view message);

    // Looks, without waiting, for texts from the viewer and hands each to
    // the receiver (text without its terminating zero).
    static void Poll(const std::function<void(std::string)>& receiver);

    // Closes every connection and forgets when the last attempt was made.
    static void Reset();

    // The socket path a viewer with that title listens on; empty when the
    // runtime folder is not usable.
    static std::string SocketPath(std::string_view viewerTitle);
};

} // namespace Platform
