/*
 * Formats diagnostic messages into static buffers and hands each line to SendToViewer.
 * SendToViewer adds the settings' prefix and delivers the line to the innermost live DebugCapture
 * and to the viewer channel. Captures form a stack through activeCapture and outer_, so they must
 * be destroyed in reverse order of creation.
 */
#include "platform/DebugOutput.h"

#include "platform/ViewerChannel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace NRV {

namespace {

DebugCapture* activeCapture = nullptr;

// The buffers are static because the print functions run on the one program
// thread and may be called where the stack is already deep.
char printBuffer[25000];
// Shared by Warning and Error.
char warningBuffer[4999];

void Emit(const char* tag, char* buffer, std::size_t capacity, const char* format,
          std::va_list args) {
    std::size_t used = 0;
    if (tag != nullptr) {
        used = std::size_t(std::snprintf(buffer, capacity, "%s", tag));
    }
    // Keep one place for the line feed, so a cut text still ends a line.
    int n = std::vsnprintf(buffer + used, capacity - used - 1, format, args);
    if (n > 0) {
        // n is the untruncated length, so it is capped at what was actually written. With 4999
        // bytes and the 9-character "[Warning]" tag that is at most 4988 characters, then the line
        // feed at 4997 and the zero at 4998. A negative n leaves only the tag and the line feed.
        used += std::min<std::size_t>(std::size_t(n), capacity - used - 2);
    }
    buffer[used++] = '\n';
    buffer[used] = '\0';
    SendToViewer(std::string_view(buffer, used));
}

} // namespace

DebugSettings& DebugSettings::Instance() {
    static DebugSettings settings;
    return settings;
}

void DebugPrint(const char* format, ...) {
    if ((DebugSettings::Instance().Flags & DebugSettings::PRINTS) == 0) {
        return;
    }
    std::va_list args;
    va_start(args, format);
    Emit(nullptr, printBuffer, sizeof printBuffer, format, args);
    va_end(args);
}

void Warning(const char* format, ...) {
    if ((DebugSettings::Instance().Flags & DebugSettings::WARNINGS) == 0) {
        return;
    }
    std::va_list args;
    va_start(args, format);
    Emit("[Warning]", warningBuffer, sizeof warningBuffer, format, args);
    va_end(args);
}

void Error(const char* format, ...) {
    if ((DebugSettings::Instance().Flags & DebugSettings::ERRORS) == 0) {
        return;
    }
    std::va_list args;
    va_start(args, format);
    Emit("[Error]", warningBuffer, sizeof warningBuffer, format, args);
    va_end(args);
}

bool SendToViewer(std::string_view text, std::string_view viewerTitle) {
    std::string message = DebugSettings::Instance().Prefix;
    message.append(text);
    bool delivered = false;
    if (activeCapture != nullptr) {
        // The capture gets its own copy and the viewer is still tried, so one message can reach
        // both.
        activeCapture->messages_.push_back(message);
        delivered = true;
    }
    if (Platform::ViewerChannel::Send(viewerTitle, message)) {
        delivered = true;
    }
    return delivered;
}

DebugCapture::DebugCapture() : outer_(activeCapture) {
    activeCapture = this;
}

DebugCapture::~DebugCapture() {
    activeCapture = outer_;
}

bool DebugCapture::Contains(std::string_view text) const {
    for (const std::string& m : messages_) {
        if (m.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace NRV
