/*
 * Keeps the on flag and the sink in one function-local static, and formats each line into a fixed
 * buffer before handing it to the sink or standard output.
 */
#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace NRV {

namespace {

struct TraceState {
    bool enabled = false;
    Trace::Sink sink;
};

TraceState& State() {
    static TraceState state;
    return state;
}

} // namespace

void Trace::Enable(bool on) {
    State().enabled = on;
}

bool Trace::Enabled() {
    return State().enabled;
}

void Trace::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

void Trace::Line(const char* format, ...) {
    TraceState& state = State();
    if (!state.enabled) {
        return;
    }
    // 1001 bytes hold 1000 characters plus vsnprintf's zero; a longer result is cut, e.g. length
    // 1500 gives a 1000-character view.
    char buffer[1001];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A formatting error drops the line.
    if (length < 0) {
        return;
    }
    std::string_view line(buffer, std::size_t(length) < sizeof buffer ? std::size_t(length)
                                                                      : sizeof buffer - 1);
    if (state.sink) {
        state.sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace NRV
