#include "toolkit/sdl/delayed_task.h"

namespace tk::sdl {

DelayedTask::~DelayedTask() {
  {
    std::unique_lock lock(mutex_);
    quit_ = true;
    armed_ = false;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DelayedTask::arm(std::chrono::milliseconds delay) {
  {
    std::lock_guard lock(mutex_);
    armed_ = true;
    due_ = std::chrono::steady_clock::now() + delay;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  changed_.notify_all();
}

void DelayedTask::cancel() {
  std::unique_lock lock(mutex_);
  armed_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !running_; });
}

void DelayedTask::run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!armed_) {
      changed_.wait(lock);  // no countdown: the thread sleeps without waking
      continue;
    }
    // A new arm, a cancel or a quit wakes it early; it looks again each time.
    if (std::chrono::steady_clock::now() < due_) {
      changed_.wait_until(lock, due_);
      continue;
    }
    armed_ = false;
    running_ = true;
    lock.unlock();
    task_();
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace tk::sdl
