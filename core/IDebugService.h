#pragma once

// The log service, registered as "Logger": plug-ins and the input layer
// report through named channels that are off until switched on (the "/log:"
// command-line switch turns on the viewer side of the channels it names).
// A channel's messages go to the debug viewer, to the file "log.txt", to
// both or nowhere; a channel never switched on has both sides off.
// It lives in core, below every layer that reports through it, so the input
// layer can use it without reaching up into the framework that implements it.

#include "core/Service.h"

#include <string>

namespace NRV {

class IDebugService : public Service::Service {
public:
    // Switching a side of a channel creates the channel.
    virtual void EnableViewer(const std::string& channel, bool on) = 0;
    virtual void EnableFile(const std::string& channel, bool on) = 0;
    virtual bool IsViewerEnabled(const std::string& channel) const = 0;
    virtual bool IsFileEnabled(const std::string& channel) const = 0;
    // The text is passed on as it stands; it is never read as a format.
    virtual void Log(const std::string& channel, const std::string& text) = 0;
    // Formats only when the channel's viewer side is on (a channel that only
    // writes to the file gets nothing from LogFormat); the result is cut at
    // 4999 characters and handed to Log.
    virtual void LogFormat(const std::string& channel, const char* format, ...)
        __attribute__((format(printf, 3, 4))) = 0;
};

} // namespace NRV
