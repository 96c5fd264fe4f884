/*
 * Provides the Unix-socket side of the viewer channel: the folder and socket path for a title, a
 * connection that sends and receives frames without blocking, and a listener that binds the path
 * and accepts peers. Every socket is checked against the process's effective user and made
 * non-blocking. Send waits a bounded time for a stalled viewer, and Receive drains whatever is
 * readable into a ViewerFrameReader.
 */
#include "platform/ViewerSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Platform {

namespace {

// Diagnostics of the channel go to standard error: the debug output itself
// travels through this channel and must not call back into it.
void Complain(const char* what, const std::string& path) {
    // errno is read here, so callers set it (EPERM, EEXIST, EADDRINUSE) where the failing call did
    // not.
    std::fprintf(stderr, "ViewerChannel %s: %s (%s)\n", what, path.c_str(), std::strerror(errno));
}

// SO_PEERCRED gives the peer's credentials from when the connection was made; a failing query
// counts as a different user.
bool PeerIsSameUser(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) {
        return false;
    }
    return cred.uid == geteuid();
}

bool SetNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The path and its zero must fit sun_path; with Linux's 108-byte sun_path, a 107-character path
// fits and one of 108 does not.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// lstat does not follow links, so a symlink fails the S_ISDIR test. The folder must belong to the
// user with no group or other permission bits.
bool FolderIsPrivate(const std::string& folder) {
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        errno = EPERM;
        return false;
    }
    return true;
}

// A negative nanosecond difference is balanced by the seconds term, e.g. from 1.9 s to 2.1 s gives
// 1000 + (-800) = 200 ms.
long MillisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
}

} // namespace

std::string ViewerRuntimeFolder(bool create) {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR is taken only when absolute. Otherwise a per-user folder under /tmp is used,
    // made only when create is set and accepted only after the same privacy check.
    if (runtime != nullptr && runtime[0] == '/') {
        folder = runtime;
    } else {
        folder = "/tmp/vezidavaz-" + std::to_string(geteuid());
        if (create && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            Complain("cannot create folder", folder);
            return {};
        }
    }
    if (!FolderIsPrivate(folder)) {
        // Only the viewer complains: the program looks on every message.
        if (create) {
            Complain("folder is not private to the user", folder);
        }
        return {};
    }
    return folder;
}

std::string ViewerSocketPath(std::string_view title, bool createFolder) {
    std::string folder = ViewerRuntimeFolder(createFolder);
    if (folder.empty()) {
        return {};
    }
    std::string name(title);
    // A slash would name a subfolder, so it becomes an underscore; a path too long for a socket
    // address yields an empty string.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    std::string path = folder + "/" + name;
    sockaddr_un address;
    return MakeAddress(path, address) ? path : std::string();
}

ViewerConnection::~ViewerConnection() {
    Close();
}

void ViewerConnection::Close() {
    // After the first call fd_ is -1, so the destructor's call after an explicit Close does
    // nothing.
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

std::unique_ptr<ViewerConnection> ViewerConnection::Connect(std::string_view title) {
    std::string path = ViewerSocketPath(title);
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        return nullptr;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    // The socket is made non-blocking only after connect, so connect itself blocks in the ordinary
    // way.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !PeerIsSameUser(fd) || !SetNonBlocking(fd)) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<ViewerConnection>(new ViewerConnection(fd));
}

bool ViewerConnection::Send(std::string_view text) {
    if (fd_ < 0) {
        return false;
    }
    const std::string frame = EncodeViewerFrame(text);
    std::size_t sent = 0;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (sent < frame.size()) {
        // MSG_NOSIGNAL turns a vanished viewer into an EPIPE error instead of a SIGPIPE.
        ssize_t n = send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Once the viewer has stalled, later messages do not wait for it
            // again until one goes through.
            long left = stalled_ ? 0 : SEND_TIMEOUT_MS - MillisecondsSince(start);
            pollfd p{fd_, POLLOUT, 0};
            // poll waits for room until SEND_TIMEOUT_MS after this message began; a timeout or
            // error marks the viewer stalled.
            if (left > 0 && poll(&p, 1, int(left)) > 0 && (p.revents & POLLOUT) != 0) {
                continue;
            }
            stalled_ = true;
            if (sent == 0) {
                // Nothing of this frame went out: drop it, keep the stream.
                return false;
            }
        }
        // Reached on a zero-byte send, any other error, or a stall after part of the frame went
        // out; the stream can no longer stay aligned on frames, so it is closed.
        Close();
        return false;
    }
    // A complete frame clears stalled_, so the next stall waits its full time again.
    stalled_ = false;
    return true;
}

bool ViewerConnection::Receive(std::vector<std::string>& texts) {
    if (fd_ < 0) {
        return false;
    }
    char chunk[4096];
    bool open = true;
    for (;;) {
        // Reads until the socket would block, so one call takes everything already queued.
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            reader_.Feed(chunk, std::size_t(n));
            std::string text;
            while (reader_.Next(text)) {
                // Frames decoded before a break in the stream are still handed out.
                texts.push_back(text);
            }
            if (reader_.Broken()) {
                open = false;
                break;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        open = false; // orderly end or a real error
        break;
    }
    // False always comes with the socket closed, which is how ViewerChannel knows to erase the
    // connection.
    if (!open) {
        Close();
    }
    return open;
}

ViewerListener::~ViewerListener() {
    // Removes the socket file, so a later Listen finds the path free.
    close(fd_);
    unlink(path_.c_str());
}

std::unique_ptr<ViewerListener> ViewerListener::Listen(std::string_view title) {
    std::string path = ViewerSocketPath(title, true);
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        return nullptr;
    }
    struct stat st {};
    // An existing path is replaced only if it is a socket nobody answers on, such as one left by a
    // viewer that ended without removing it. A live listener or a non-socket is left alone.
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            errno = EEXIST;
            Complain("path is taken by something else than a socket", path);
            return nullptr;
        }
        int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool listening = probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&address),
                                               sizeof address) == 0;
        if (probe >= 0) {
            close(probe);
        }
        if (listening) {
            errno = EADDRINUSE;
            Complain("another viewer is listening", path);
            return nullptr;
        }
        unlink(path.c_str());
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Complain("cannot make a socket", path);
        return nullptr;
    }
    // The socket file must never exist with wider permissions, not even
    // between bind and chmod.
    mode_t previous = umask(0177);
    int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    umask(previous);
    // The backlog of 8 bounds connections waiting for Accept.
    if (bound != 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, 8) != 0 || !SetNonBlocking(fd)) {
        Complain("cannot listen", path);
        close(fd);
        // The file is removed only when bind made it, so a failing bind leaves another's socket in
        // place.
        if (bound == 0) {
            unlink(path.c_str());
        }
        return nullptr;
    }
    return std::unique_ptr<ViewerListener>(new ViewerListener(fd, std::move(path)));
}

std::unique_ptr<ViewerConnection> ViewerListener::Accept() {
    for (;;) {
        // Returns null when no peer is waiting or accept fails; a peer of another user is closed
        // and the next one tried.
        int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return nullptr;
        }
        if (PeerIsSameUser(fd)) {
            return std::unique_ptr<ViewerConnection>(new ViewerConnection(fd));
        }
        close(fd);
    }
}

} // namespace Platform
