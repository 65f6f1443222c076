// The platform log: information, warning and error lines on standard error, with an optional
// capture so tests can read what was written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

enum class LogLevel { Info, Warning, Error };

class PlatformLog {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // Lines are also kept in memory while capturing (tests); Lines() returns them.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<std::pair<LogLevel, std::string>>& Lines();
    static bool Contains(std::string_view fragment);
    static size_t Count(std::string_view fragment);
    // Silences standard error (benchmarks, quiet tests); capture still works.
    static void SetEcho(bool echo);
};

}  // namespace qf
