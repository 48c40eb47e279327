/*
 * Formats printf-style messages and hands each to the installed sink, or to standard error when
 * there is none. The sink is a single function-local static that log reads and setLogSink
 * replaces, with no lock around either. Warnings from warnOnce go through log too, once their tag
 * and subject prove new.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace engine {
namespace {

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

const char* priorityName(LogPriority priority) {
    switch (priority) {
    case LogPriority::Debug:
        return "D";
    case LogPriority::Info:
        return "I";
    case LogPriority::Warning:
        return "W";
    case LogPriority::Error:
        return "E";
    }
    return "?";
}

// Lines below this priority do not reach standard error.
LogPriority standardErrorThreshold() {
    // Read from the environment once, at the first call; later changes to the variable have no
    // effect. Values other than exactly "debug" give Info.
    static const LogPriority threshold = [] {
        const char* level = std::getenv("GAME_LOG_LEVEL");
        return level && std::strcmp(level, "debug") == 0 ? LogPriority::Debug : LogPriority::Info;
    }();
    return threshold;
}

} // namespace

void log(LogPriority priority, const char* tag, const char* format, ...) {
    const LogSink& sink = currentSink();
    // The connectivity check logs at Debug in every frame: a line nobody reads is not even
    // formatted.
    if (!sink && priority < standardErrorThreshold())
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut; the buffer is still terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (sink)
        sink(priority, tag, buffer);
    else
        std::fprintf(stderr, "%s/%s: %s\n", priorityName(priority), tag, buffer);
}

void setLogSink(LogSink sink) {
    currentSink() = std::move(sink);
}

void warnOnce(const char* tag, const std::string& subject, const std::string& text) {
    static std::set<std::pair<std::string, std::string>> reported;
    // The "%s" keeps a percent sign in the text from being read as a conversion.
    if (reported.emplace(tag, subject).second)
        log(LogPriority::Warning, tag, "%s", text.c_str());
}

} // namespace engine
