// One task run on a thread of its own once a countdown ends, unless it is called off first:
// how the audio player lets the device go in a long background without the frame thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tk::sdl {

class DelayedTask {
 public:
  explicit DelayedTask(std::function<void()> task) : task_(std::move(task)) {}
  ~DelayedTask();  // calls off the countdown and waits for a task under way
  DelayedTask(const DelayedTask&) = delete;
  DelayedTask& operator=(const DelayedTask&) = delete;

  // Starts the countdown (again, if one runs). The thread is made on the first call.
  void arm(std::chrono::milliseconds delay);
  // Calls off the countdown; a task already under way is waited for.
  void cancel();

 private:
  void run();

  std::function<void()> task_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool running_ = false;
  bool quit_ = false;
  std::chrono::steady_clock::time_point due_;
  std::thread thread_;
};

}  // namespace tk::sdl
