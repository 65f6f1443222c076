// The switchable log on top of the platform log.
#include "game/shared/Logger.h"

#include "engine/core/Log.h"

namespace quiverfall {

void Logger::Log(std::string_view text) {
    if (canLog) qf::PlatformLog::Info(text);
}

void Logger::LogWarning(std::string_view text) {
    if (canLog) qf::PlatformLog::Warning(text);
}

void Logger::LogError(std::string_view) {}

}  // namespace quiverfall
