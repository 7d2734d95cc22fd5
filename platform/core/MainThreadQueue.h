#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Other threads post work here; the world runs it at the start of the next frame, in post order.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs what was posted before the call; work posted while running waits for the next call.
  void RunPending();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
