#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace services {

// A thread that runs the calls handed to it, in order. RunAndWait returns once the batch has run,
// so the frame a simulated callback lands in does not depend on the scheduler.
class CallbackThread {
 public:
  CallbackThread();
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  void RunAndWait(std::vector<std::function<void()>> calls);
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::function<void()>> calls_;
  uint64_t queued_ = 0;
  uint64_t finished_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest exists
};

}  // namespace services
