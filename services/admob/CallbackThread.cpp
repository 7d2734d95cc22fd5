/*
 * Runs batches of calls one after another on a single worker thread, with each sender blocked
 * until its own batch has finished.
 */
#include "services/admob/CallbackThread.h"

namespace services {

CallbackThread::CallbackThread() : thread_([this] { Loop(); }) {}

CallbackThread::~CallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackThread::RunAndWait(std::vector<std::function<void()>> calls) {
  if (calls.empty()) return;
  std::unique_lock lock(mutex_);
  for (auto& c : calls) calls_.push_back(std::move(c));
  queued_ += calls.size();
  uint64_t target = queued_;
  wake_.notify_all();
  // Waits on running totals, not on an empty queue, because the queue is already empty while the
  // last call still runs.
  done_.wait(lock, [&] { return finished_ >= target; });
}

void CallbackThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !calls_.empty(); });
    // Calls still queued at stop are run first.
    if (calls_.empty() && stop_) return;
    auto call = std::move(calls_.front());
    calls_.pop_front();
    lock.unlock();
    call();
    lock.lock();
    ++finished_;
    done_.notify_all();
  }
}

}  // namespace services
