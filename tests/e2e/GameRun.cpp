/*
 * Implements the end-to-end harness. Each GameRun owns a work folder under the system temp
 * directory, named after the test and the process id, which is created fresh on construction and
 * removed on destruction. Run starts the game with posix_spawn in that folder, giving it a private
 * HOME and chosen SDL drivers and redirecting its standard output and error to files. Run then
 * polls until the program ends and turns those files into a GameResult, which answers exact-line
 * and prefix queries over the trace.
 */
#include "GameRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// The process's environment list, copied into the child's except for the entries Run replaces.
extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
// Set under AddressSanitizer, detected through GCC's macro or Clang's __has_feature.
#define E2E_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define E2E_SANITIZED 1
#endif
#endif

namespace E2E {

namespace {

// A file that cannot be opened yields an empty string, since nothing is inserted from the failed
// stream.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

bool GameResult::Traced(const std::string& line) const {
    for (const std::string& traced : trace) {
        if (traced == line) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> GameResult::TracedWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& traced : trace) {
        // rfind starting at position 0 can match only at the start, so this is a prefix test:
        // "App.State" selects "App.StateInitialized GSMenu".
        if (traced.rfind(prefix, 0) == 0) {
            lines.push_back(traced);
        }
    }
    return lines;
}

GameRun::GameRun(const std::string& name) {
    folder_ = (std::filesystem::temp_directory_path() /
               ("tinmarch-e2e-" + name + "-" + std::to_string(::getpid())))
                  .string();
    // Clears anything left from an earlier process that had the same pid.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ + "/home");
}

GameRun::~GameRun() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(folder_, ignored);
}

std::string GameRun::ProgramPath() {
    return TINMARCH_PROGRAM;
}

std::string GameRun::Path(const std::string& name) const {
    return folder_ + "/" + name;
}

std::string GameRun::UserFolder() const {
    // Lies under the HOME that Run gives the child, whose environment lacks XDG_DATA_HOME.
    return folder_ + "/home/.local/share/NRV Games/Tinmarch";
}

std::string GameRun::WriteFile(const std::string& name, const std::string& text) const {
    std::string path = Path(name);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

GameResult GameRun::Run(const std::vector<std::string>& arguments, int timeLimitSeconds) {
    // The child's environment: ours, with the home folder replaced and the
    // drivers chosen.
    std::vector<std::string> environment;
    // HOME, XDG_DATA_HOME and SDL_VIDEODRIVER are dropped here and set again below, so the child
    // never sees two values for one of them.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        if (text.rfind("HOME=", 0) == 0 || text.rfind("XDG_DATA_HOME=", 0) == 0 ||
            text.rfind("SDL_VIDEODRIVER=", 0) == 0) {
            continue;
        }
        environment.push_back(text);
    }
    environment.push_back("HOME=" + folder_ + "/home");
    if (std::getenv("TINMARCH_TEST_DISPLAY") == nullptr) {
        environment.push_back("SDL_VIDEODRIVER=dummy");
    } else {
#ifdef E2E_SANITIZED
        // Mesa's GL driver keeps memory it never frees and is unloaded
        // before the leak check, where no suppression can name it: the
        // sanitized program draws its real window without GL.
        environment.push_back("SDL_RENDER_DRIVER=software");
        environment.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
#endif
    }
    // Sound always uses the dummy driver, even with a display.
    environment.push_back("SDL_AUDIODRIVER=dummy");

    std::vector<std::string> argumentTexts{ProgramPath()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv and envp point into the strings of argumentTexts and environment, which must live until
    // posix_spawn returns.
    for (std::string& text : argumentTexts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    const std::string outPath = Path("stdout.txt");
    const std::string errPath = Path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are opened in the child with O_TRUNC, so each Run reads only its own
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The work folder is the current folder: screenshots and scripts are
    // named relative to it.
    const std::filesystem::path previous = std::filesystem::current_path();
    // posix_spawn gives the child the parent's current folder, so the folder is switched for the
    // spawn and restored at once.
    std::filesystem::current_path(folder_);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);

    GameResult result;
    // On failure exitCode keeps its default of -1 and trace stays empty.
    if (spawned != 0) {
        result.errors = "could not start " + ProgramPath();
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    int status = 0;
    while (true) {
        // WNOHANG returns at once; the loop polls every 20 ms until the child ends or the deadline
        // passes.
        pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            // A child ended by a signal reports -1, the same as a timeout.
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            result.exitCode = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Read only after the child has ended, so both files are complete.
    std::istringstream lines(ReadWhole(outPath));
    for (std::string line; std::getline(lines, line);) {
        result.trace.push_back(line);
    }
    result.errors = ReadWhole(errPath);
    return result;
}

// Only hyphens are replaced; any other character passes through unchanged.
std::string TestCaseName(std::string name) {
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

} // namespace E2E
