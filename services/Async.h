#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"

namespace services {

// The answer of a service operation that completes later, on the main thread. A routine waits for
// it with `co_await op.Wait();`; other code may ask IsDone() or add a completion callback. Copies
// share one state.
template <class T>
class Async {
 public:
  Async() : state_(std::make_shared<State>()) {}

  bool IsDone() const { return state_->signal.IsDone(); }
  // Meaningful once IsDone().
  const T& Result() const { return state_->result; }
  const platform::Signal& signal() const { return state_->signal; }
  platform::WaitFor Wait() const { return platform::WaitFor{state_->signal}; }
  // Runs at completion (at once when already done).
  void OnDone(std::function<void(const T&)> callback) const {
    if (IsDone()) {
      callback(state_->result);
      return;
    }
    state_->callbacks.push_back(std::move(callback));
  }

  // For the service: completes once; later calls do nothing.
  void Complete(T result) const {
    if (IsDone()) return;
    state_->result = std::move(result);
    state_->signal.Complete();
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& c : callbacks) c(state_->result);
  }

 private:
  struct State {
    platform::Signal signal;
    T result{};
    std::vector<std::function<void(const T&)>> callbacks;
  };
  std::shared_ptr<State> state_;
};

}  // namespace services
