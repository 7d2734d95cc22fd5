#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace services {

// An event stream of a service: handlers in subscription order. Safe to subscribe from one thread
// while a service raises on another; handlers run outside the lock, so they may subscribe or
// unsubscribe (the change applies from the next raise).
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(const Args&...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns an id for Remove.
  int Add(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
  }
  Event& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }
  void Raise(const Args&... args) const {
    std::vector<std::pair<int, Handler>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (auto& [id, handler] : copy)
      if (handler) handler(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};

}  // namespace services
