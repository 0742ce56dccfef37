#include "toolkit/core/log.h"

#include <cstdio>
#include <mutex>

namespace tk {
namespace {

// The process's, like the stderr it writes to: the host bridge's static calls and the JNI
// lookup log with no director in hand, and decoder threads log too.
struct LogState {
  std::mutex mutex;
  LogSink sink;
  bool toStderr = true;
  std::string tag;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small)
    return std::string(small, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  va_copy(copy, args);
  std::vsnprintf(out.data(), out.size(), format, copy);
  va_end(copy);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = vformat(fmt, args);
  va_end(args);
  return out;
}

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string line = vformat(fmt, args);
  va_end(args);
  LogState& s = state();
  LogSink sink;
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
      if (s.tag.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
      else
        std::fprintf(stderr, "%s: %s\n", s.tag.c_str(), line.c_str());
    }
    sink = s.sink;
  }
  // Called outside the lock so that a sink may itself log.
  if (sink) sink(line);
}

void setLogSink(LogSink sink) {
  std::lock_guard lock(state().mutex);
  state().sink = std::move(sink);
}

void setLogToStderr(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().toStderr = enabled;
}

void setLogTag(std::string tag) {
  std::lock_guard lock(state().mutex);
  state().tag = std::move(tag);
}

}  // namespace tk
