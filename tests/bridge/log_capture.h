// Records the toolkit's log lines while it exists (from any thread), and keeps them off
// stderr.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "toolkit/core/log.h"

namespace bridge_test {

class LogCapture {
 public:
  LogCapture() {
    tk::setLogToStderr(false);
    tk::setLogSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() {
    tk::setLogSink({});
    tk::setLogToStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines recorded since the last take().
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace bridge_test
