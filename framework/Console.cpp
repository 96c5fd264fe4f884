/*
 * Formats a printf-style message into a fixed buffer, appends it as one line and drops the oldest
 * lines beyond MAX_LINES.
 */
#include "framework/Console.h"

#include <cstdarg>
#include <cstdio>

namespace NRV::Gamebase {

void Console::Print(const char* format, ...) {
    char buffer[3000];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    lines_.emplace_back(buffer);
    while (lines_.size() > MAX_LINES) {
        lines_.pop_front();
    }
}

} // namespace NRV::Gamebase
