// The debug viewer: prints every message the running game sends and sends
// each line typed on standard input to the game (a line such as
// "[set]Music.Volume=50" changes a setting there).
//
// usage: tinmarch_viewer [title]     (title defaults to "VezidAvaz V2")
//
// The game's texts are code page 1252; the terminal gets UTF-8 and typed
// lines are converted back. Ends on Ctrl+C or SIGTERM, removing its socket.

#include "platform/CodePage1252.h"
#include "platform/DebugOutput.h"
#include "platform/ViewerSocket.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

void Print(const std::string& message) {
    std::string utf8 = Platform::Cp1252ToUtf8(message);
    if (utf8.empty() || utf8.back() != '\n') {
        utf8 += '\n';
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::string title(argc > 1 ? argv[1] : std::string(NRV::VIEWER_TITLE));
    auto listener = Platform::ViewerListener::Listen(title);
    if (!listener) {
        std::fprintf(stderr, "tinmarch_viewer: cannot listen as \"%s\"\n", title.c_str());
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::fprintf(stderr, "tinmarch_viewer: listening on %s\n", listener->Path().c_str());

    std::vector<std::unique_ptr<Platform::ViewerConnection>> games;
    bool stdinOpen = true;
    std::string typed;

    while (stopRequested == 0) {
        std::vector<pollfd> fds;
        fds.push_back({listener->Fd(), POLLIN, 0});
        fds.push_back({stdinOpen ? STDIN_FILENO : -1, POLLIN, 0});
        for (const auto& game : games) {
            fds.push_back({game->Fd(), POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            continue; // interrupted: look at the stop request
        }
        if ((fds[0].revents & POLLIN) != 0) {
            while (auto game = listener->Accept()) {
                std::fprintf(stderr, "tinmarch_viewer: game connected\n");
                games.push_back(std::move(game));
            }
        }
        if (fds[1].revents != 0) {
            char chunk[1024];
            ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
            if (n <= 0) {
                stdinOpen = false;
            } else {
                typed.append(chunk, std::size_t(n));
            }
            std::size_t end;
            while ((end = typed.find('\n')) != std::string::npos) {
                std::string line = Platform::Utf8ToCp1252(typed.substr(0, end));
                typed.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                if (games.empty()) {
                    std::fprintf(stderr, "tinmarch_viewer: no game connected\n");
                }
                for (const auto& game : games) {
                    game->Send(line);
                }
            }
        }
        // Connections accepted in this pass have no entry in fds yet.
        for (std::size_t i = 0; i + 2 < fds.size(); ++i) {
            auto& game = games[i];
            if (fds[i + 2].revents == 0) {
                continue;
            }
            std::vector<std::string> messages;
            bool open = game->Receive(messages);
            for (const std::string& m : messages) {
                Print(m);
            }
            if (!open) {
                std::fprintf(stderr, "tinmarch_viewer: game %s\n",
                             game->Broken() ? "sent a broken frame" : "disconnected");
            }
        }
        std::erase_if(games, [](const auto& game) { return !game->IsOpen(); });
    }
    return 0;
}
