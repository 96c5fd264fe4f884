/*
 * Keeps per-channel switches for two log outputs, the debug viewer and a log file, and routes each
 * message to the outputs switched on. A channel comes into being the first time either switch is
 * set, and an unknown channel has both off. LogFormat formats into a fixed buffer and passes the
 * result to Log.
 */
#include "framework/DebugService.h"

#include "platform/DebugOutput.h"
#include "util/FileStream.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace NRV {

DebugService::DebugService(std::string logFile) : logFile_(std::move(logFile)) {}

void DebugService::EnableViewer(const std::string& channel, bool on) {
    // operator[] creates the channel with both switches off before setting this one.
    channels_[channel].viewer = on;
}

void DebugService::EnableFile(const std::string& channel, bool on) {
    channels_[channel].file = on;
}

bool DebugService::IsViewerEnabled(const std::string& channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.viewer;
}

bool DebugService::IsFileEnabled(const std::string& channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.file;
}

void DebugService::Log(const std::string& channel, const std::string& text) {
    // The viewer side needs both the channel switch and the global PRINTS flag.
    if (IsViewerEnabled(channel) &&
        (DebugSettings::Instance().Flags & DebugSettings::PRINTS) != 0) {
        SendToViewer(text + "\n");
    }
    if (!IsFileEnabled(channel)) {
        return;
    }
    // Opened and closed for each message, so nothing stays buffered between calls.
    IO::FileStream file;
    if (!file.Open(logFile_, IO::STREAM_APPEND)) {
        DebugPrint("DebugService::Log Cannot open %s (%u)", logFile_.c_str(), file.LastError());
        return;
    }
    file.WriteLine(text);
    file.Close();
}

void DebugService::LogFormat(const std::string& channel, const char* format, ...) {
    // Returns early unless the channel's viewer is on.
    if (!IsViewerEnabled(channel) || format == nullptr) {
        return;
    }
    char buffer[FORMAT_BUFFER];
    std::va_list args;
    va_start(args, format);
    // Output longer than FORMAT_BUFFER - 1 characters is cut; a negative result is a formatting
    // error and nothing is logged.
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    Log(channel, buffer);
}

} // namespace NRV
