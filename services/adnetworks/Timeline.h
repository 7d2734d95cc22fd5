#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace services {

// Actions of a simulated service, due at a time. Safe to add to from any thread.
class Timeline {
 public:
  void At(double due, std::function<void()> action);
  // Runs, in due order (ties in order of adding), the actions due by `now` that were added before
  // this call; what they add waits for the next call, so a zero latency never loops in one frame.
  void RunDue(double now);
  size_t Pending() const;
  void Clear();

 private:
  struct Entry {
    double due;
    uint64_t order;
    std::function<void()> action;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  uint64_t next_ = 0;
};

}  // namespace services
