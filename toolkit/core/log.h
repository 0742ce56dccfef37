// The debug log: printf-style lines, written to stderr and handed to an optional sink
// (the test harness records them).
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace tk {

// Writes one line. The text is formatted like printf; no newline is needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line after it is formatted. An empty function removes the sink.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// When false, lines only reach the sink (keeps test output quiet). Default true.
void setLogToStderr(bool enabled);

// The name in front of every line on stderr ("<tag>: <line>"), which the game's entry gives so
// that its lines stand out among the system's; none by default.
void setLogTag(std::string tag);

// printf-style formatting into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* format, va_list args);

}  // namespace tk
