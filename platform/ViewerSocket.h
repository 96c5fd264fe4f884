#pragma once

// The socket ends of the debug-viewer channel (framing in ViewerFrames.h).
// The viewer listens (ViewerListener) and the program connects
// (ViewerConnection::Connect); both ends then talk through a
// ViewerConnection.
//
// Where: a Unix socket named after the viewer's title ("/" in it becomes
// "_") in the runtime folder: $XDG_RUNTIME_DIR when set to an absolute
// path, else /tmp/vezidavaz-<uid>, created by the viewer with mode 0700.
// The folder must be a real folder (no link) of the user, closed to group
// and others; the socket has mode 0600. Each side checks that the peer runs
// under its own user id (SO_PEERCRED) and drops it otherwise.
//
// Nothing here blocks for long: connections are non-blocking, and a send
// waits at most SEND_TIMEOUT_MS for room, and not at all while the viewer
// has not taken the previous message, so a stalled viewer never hangs the
// program (its messages are dropped). A send that cannot finish closes the connection, since a
// half-sent frame would break the framing.

#include "platform/ViewerFrames.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The runtime folder; empty (with a message on standard error) when it is
// missing, not private or cannot be created.
std::string ViewerRuntimeFolder(bool create);

// The socket path for that title; empty when the runtime folder is unusable
// or the path is too long for a socket address.
std::string ViewerSocketPath(std::string_view title, bool createFolder = false);

class ViewerConnection {
public:
    static constexpr int SEND_TIMEOUT_MS = 50;

    ~ViewerConnection();
    ViewerConnection(const ViewerConnection&) = delete;
    ViewerConnection& operator=(const ViewerConnection&) = delete;

    // Null when no viewer listens there or it runs under another user.
    static std::unique_ptr<ViewerConnection> Connect(std::string_view title);

    // Sends one framed text. False when it could not be sent; the connection
    // may then be closed (IsOpen).
    bool Send(std::string_view text);

    // Appends the texts that have arrived completely, without waiting. False
    // once the peer has gone or broken the framing (the connection is then
    // closed; Broken tells the two apart).
    bool Receive(std::vector<std::string>& texts);

    bool IsOpen() const { return fd_ >= 0; }
    bool Broken() const { return reader_.Broken(); }
    int Fd() const { return fd_; }

private:
    friend class ViewerListener;
    explicit ViewerConnection(int fd) : fd_(fd) {}
    void Close();

    int fd_ = -1;
    bool stalled_ = false;
    ViewerFrameReader reader_;
};

class ViewerListener {
public:
    ~ViewerListener();
    ViewerListener(const ViewerListener&) = delete;
    ViewerListener& operator=(const ViewerListener&) = delete;

    // Creates the folder when needed and listens. A socket file nobody
    // listens on any more is replaced; null when another viewer is listening,
    // the path holds something else, or the folder is not private.
    static std::unique_ptr<ViewerListener> Listen(std::string_view title);

    // A waiting connection of the same user; null when none is waiting (peers
    // of other users are closed at once).
    std::unique_ptr<ViewerConnection> Accept();

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

private:
    ViewerListener(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};

} // namespace Platform
