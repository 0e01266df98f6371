// Shared set-up of the fuzz targets: a silent log and one director for the
// whole run, so each input is judged only by crashes, leaks and sanitizer reports.
#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace mm::fuzz {

inline void quietEngine() {
    static const bool once = [] {
        eng::setLogSink([](eng::LogLevel, const std::string&) {});
        eng::Director::getInstance();
        return true;
    }();
    (void)once;
}

} // namespace mm::fuzz
