#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Component;

// Something another component or a service completes; a routine can wait for it.
class Signal {
 public:
  Signal() : state_(std::make_shared<bool>(false)) {}
  void Complete() { *state_ = true; }
  bool IsDone() const { return *state_; }
  const std::shared_ptr<bool>& State() const { return state_; }

 private:
  std::shared_ptr<bool> state_;
};

// A waiting routine: a C++20 coroutine owned by a component and resumed by the world.
//   Routine Blink() { co_await WaitSeconds{0.5f}; ... }
//   StartRoutine(Blink());
class Routine {
 public:
  enum class Wait { None, Seconds, Frame, EndOfFrame, Until, Signal };
  struct promise_type {
    Wait wait = Wait::None;
    double resumeAt = 0;
    uint64_t frame = 0;
    std::function<bool()> until;
    std::shared_ptr<bool> signal;
    // Set by the runner before each resume, so awaiters can read the clock.
    double now = 0;
    uint64_t nowFrame = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Scaled seconds: stands still at time scale 0. Like every wait but the end-of-frame one, it ends in
// a later frame than the one it began in, even for 0 seconds.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().resumeAt = h.promise().now + seconds;
    h.promise().frame = h.promise().nowFrame;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Frame;
    h.promise().frame = h.promise().nowFrame;
  }
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::EndOfFrame; }
  void await_resume() const noexcept {}
};

// WaitUntil and WaitFor hold members with destructors, so they declare a constructor: GCC 12
// destroys an aggregate temporary awaiter twice in `co_await Awaiter{...}` (a use after free). An
// awaiter of one's own with such members needs a constructor too.
struct WaitUntil {
  std::function<bool()> condition;
  WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::Until;
    h.promise().until = condition;
  }
  void await_resume() const noexcept {}
};

struct WaitFor {
  Signal signal;
  WaitFor(Signal s) : signal(std::move(s)) {}
  bool await_ready() const noexcept { return signal.IsDone(); }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Signal;
    h.promise().signal = signal.State();
  }
  void await_resume() const noexcept {}
};

using RoutineId = uint64_t;

// Runs every routine of a world. A routine is started at once and runs to its first wait.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  ~RoutineRunner();

  RoutineId Start(const Component* owner, Routine routine, double now, uint64_t frame);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  // Ends every routine now (the world's teardown, while their owners still exist).
  void Clear();
  bool IsRunning(RoutineId id) const;
  size_t Count(const Component* owner) const;
  size_t Count() const { return entries_.size(); }

  // Resumes every routine whose wait is over (all but end-of-frame waits).
  void ResumeDue(double now, uint64_t frame);
  void ResumeEndOfFrame(double now, uint64_t frame);

 private:
  struct Entry {
    RoutineId id;
    const Component* owner;
    Routine::Handle handle;
    bool stopped = false;
  };
  void Resume(Entry& e, double now, uint64_t frame);
  // Resumes entries_[i]; returns where that entry sits afterwards.
  size_t ResumeEntry(size_t i, double now, uint64_t frame);
  void Sweep();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int running_ = 0;  // > 0 while a routine runs: stopped ones are swept after
};

}  // namespace platform
