// The game's switchable log: information and warning lines while `canLog` is true. Error lines
// written through it are dropped on purpose; code that must report an error writes to the
// platform log directly.
#pragma once

#include <string_view>

namespace quiverfall {

class Logger {
public:
    static inline bool canLog = true;
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
};

}  // namespace quiverfall
