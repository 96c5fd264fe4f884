/*
 * Keeps one connection per viewer title in a function-local map and reconnects on demand. Send
 * connects to any title, while Poll retries the NRV::VIEWER_TITLE viewer at most once per RETRY_MS
 * and drains every connection. BusyGuard marks the channel busy for each call's span, so a Send or
 * Poll reentering from inside returns at once instead of touching the map mid-change.
 */
#include "platform/ViewerChannel.h"

#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/ViewerSocket.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform {

namespace {

// Compared against differences of uint32 ticks; unsigned subtraction keeps the test right across a
// wrap of the tick count.
constexpr std::uint32_t RETRY_MS = 1000;

struct ChannelState {
    std::map<std::string, std::unique_ptr<ViewerConnection>, std::less<>> connections;
    bool attempted = false;
    std::uint32_t lastAttempt = 0;
    bool busy = false;
};

ChannelState& State() {
    static ChannelState state;
    return state;
}

// Clears busy on every exit of the scope, early returns included.
class BusyGuard {
public:
    explicit BusyGuard(ChannelState& s) : s_(s) { s_.busy = true; }
    ~BusyGuard() { s_.busy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    ChannelState& s_;
};

// A closed connection is erased before any reconnect, so the map holds open connections only as of
// this lookup. With connect false, the function only looks.
ViewerConnection* Connection(std::string_view title, bool connect) {
    ChannelState& s = State();
    auto it = s.connections.find(title);
    if (it != s.connections.end() && it->second->IsOpen()) {
        return it->second.get();
    }
    if (it != s.connections.end()) {
        s.connections.erase(it);
    }
    if (!connect) {
        return nullptr;
    }
    std::unique_ptr<ViewerConnection> c = ViewerConnection::Connect(title);
    if (!c) {
        return nullptr;
    }
    ViewerConnection* raw = c.get();
    // The map owns the connection; the returned pointer stays valid until a later call erases the
    // entry.
    s.connections.emplace(std::string(title), std::move(c));
    return raw;
}

} // namespace

bool ViewerChannel::Send(std::string_view viewerTitle, std::string_view message) {
    ChannelState& s = State();
    if (s.busy) {
        return false;
    }
    BusyGuard guard(s);
    ViewerConnection* c = Connection(viewerTitle, true);
    return c != nullptr && c->Send(message);
}

void ViewerChannel::Poll(const std::function<void(std::string)>& receiver) {
    ChannelState& s = State();
    if (s.busy) {
        return;
    }
    std::vector<std::string> texts;
    std::vector<std::string> broken;
    {
        BusyGuard guard(s);
        std::uint32_t now = Clock::TickCount();
        // The first Poll always tries; later ones try only after 1000 ms, e.g. after an attempt at
        // tick 0, one at 999 is skipped and one at 1000 goes ahead.
        bool retry = !s.attempted || now - s.lastAttempt >= RETRY_MS;
        // Presence in the map counts as connected; an entry that has closed is caught by Receive
        // below and erased.
        bool connected = s.connections.count(NRV::VIEWER_TITLE) != 0;
        if (!connected && retry) {
            s.attempted = true;
            s.lastAttempt = now;
            Connection(NRV::VIEWER_TITLE, true);
        }
        for (auto it = s.connections.begin(); it != s.connections.end();) {
            // Receive false means the connection has closed; only a broken stream is reported,
            // while an orderly end is simply erased.
            if (!it->second->Receive(texts)) {
                if (it->second->Broken()) {
                    broken.push_back(it->first);
                }
                it = s.connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Reported once the channel is free again: the report travels through it.
    for (const std::string& title : broken) {
        NRV::DebugPrint("ViewerChannel::Poll Viewer %s sent a broken frame", title.c_str());
    }
    for (std::string& text : texts) {
        receiver(std::move(text));
    }
}

void ViewerChannel::Reset() {
    ChannelState& s = State();
    // Destroying the connections closes their sockets; clearing attempted makes the next Poll
    // retry at once.
    s.connections.clear();
    s.attempted = false;
    s.lastAttempt = 0;
}

std::string ViewerChannel::SocketPath(std::string_view viewerTitle) {
    return ViewerSocketPath(viewerTitle);
}

} // namespace Platform
