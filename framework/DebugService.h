#pragma once

// The log service (see core/IDebugService.h).
//
// Viewer side: the text and a line feed go to the debug viewer the way
// DebugPrint sends them, so they are dropped while debug prints are switched
// off (DebugSettings::PRINTS) or no viewer runs. File side: the file is
// opened for appending, the text is written as one line ending in CR LF, and
// the file is closed again, so the log survives a crash of the program; a
// file that cannot be opened gets nothing and the failure is reported with a
// debug print.

#include "core/IDebugService.h"

#include <map>
#include <string>
#include <utility>

namespace NRV {

class DebugService : public IDebugService {
public:
    // The log file is "log.txt" in the current directory unless named here.
    explicit DebugService(std::string logFile = "log.txt");
    // The shell points the log into the per-user folder once it knows it.
    void SetLogFile(std::string logFile) { logFile_ = std::move(logFile); }
    const std::string& LogFile() const { return logFile_; }

    void EnableViewer(const std::string& channel, bool on) override;
    void EnableFile(const std::string& channel, bool on) override;
    bool IsViewerEnabled(const std::string& channel) const override;
    bool IsFileEnabled(const std::string& channel) const override;
    void Log(const std::string& channel, const std::string& text) override;
    void LogFormat(const std::string& channel, const char* format, ...) override
        __attribute__((format(printf, 3, 4)));

    // Formatted texts are cut to fit this many characters, terminating zero
    // included.
    static constexpr std::size_t FORMAT_BUFFER = 5000;

private:
    struct Channel {
        bool viewer = false;
        bool file = false;
    };

    std::string logFile_;
    std::map<std::string, Channel> channels_;
};

} // namespace NRV
