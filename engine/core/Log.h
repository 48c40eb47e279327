#pragma once

// The platform log: one line per message, with a priority and a tag. On the desktop it goes
// to standard error, from Info up unless GAME_LOG_LEVEL=debug is set (the host bridge logs
// its connectivity check at Debug every frame); tests may capture every line with a sink.

#include <functional>
#include <string>

namespace engine {

enum class LogPriority { Debug, Info, Warning, Error };

void log(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A warning about `subject` (a file name) logged the first time it is reported under `tag` in
// this run, and never again: a missing file asked for in every frame must not flood the log.
void warnOnce(const char* tag, const std::string& subject, const std::string& text);

using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& text)>;
// Replaces where log lines go; an empty sink restores standard error.
void setLogSink(LogSink sink);

} // namespace engine
