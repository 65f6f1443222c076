// The platform log on standard error, with an in-memory capture for tests.
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace qf {

namespace {
// Writes log lines to standard error and, while a capture runs, also stores them in one shared
// state. Echo and capture are independent switches, so silenced output can still be recorded.
// Writing, switching and counting take the same mutex.
struct LogState {
    std::mutex mutex;
    bool capturing = false;
    bool echo = true;
    std::vector<std::pair<LogLevel, std::string>> lines;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

void PlatformLog::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A string_view need not end in a null byte, so its length is passed along with the pointer.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (s.capturing) s.lines.emplace_back(level, std::string(text));
}

void PlatformLog::StartCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    State().lines.clear();
}

// Captured lines stay readable until the next StartCapture clears them.
void PlatformLog::StopCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = false;
}

void PlatformLog::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

const std::vector<std::pair<LogLevel, std::string>>& PlatformLog::Lines() {
    return State().lines;
}

size_t PlatformLog::Count(std::string_view fragment) {
    std::lock_guard lock(State().mutex);
    size_t n = 0;
    for (auto& [level, line] : State().lines)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

bool PlatformLog::Contains(std::string_view fragment) {
    // Takes no lock itself: Count locks, and one thread must not lock a std::mutex twice.
    return Count(fragment) > 0;
}

}  // namespace qf
