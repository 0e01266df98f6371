// One-line diagnostics to standard error, with a hook so tests can capture them.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, const std::string& message);
inline void logError(const std::string& message) {
    log(LogLevel::Error, message);
}
inline void logWarning(const std::string& message) {
    log(LogLevel::Warning, message);
}
inline void logInfo(const std::string& message) {
    log(LogLevel::Info, message);
}

// Replaces the sink (standard error by default); an empty function restores it.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);
// Counts of lines logged per level since start-up, for checks that no warning was written.
int logCount(LogLevel level);

} // namespace eng
