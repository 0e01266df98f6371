#include "engine/base/Log.h"

#include "engine/base/ShownText.h"

#include <cstdio>

namespace eng {

namespace {
LogSink g_sink;
int g_counts[3] = {0, 0, 0};
const char* prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}
} // namespace

void log(LogLevel level, const std::string& message) {
    ++g_counts[static_cast<int>(level)];
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    // Names of files and what they hold come into messages: shown, never sent to the terminal raw.
    std::fprintf(stderr, "mellowmug %s: %s\n", prefix(level), shownText(message, 0).c_str());
}

void setLogSink(LogSink sink) {
    g_sink = std::move(sink);
}

int logCount(LogLevel level) {
    return g_counts[static_cast<int>(level)];
}

} // namespace eng
