/*
 * Queues timed actions behind a mutex: At adds them, and RunDue takes out those that are due,
 * sorts them and runs them.
 */
#include "services/adnetworks/Timeline.h"

#include <algorithm>

namespace services {

void Timeline::At(double due, std::function<void()> action) {
  // The order number is taken under the lock, so it is unique and follows the sequence in which
  // threads got in.
  std::lock_guard lock(mutex_);
  entries_.push_back({due, next_++, std::move(action)});
}

void Timeline::RunDue(double now) {
  std::vector<Entry> due;
  {
    std::lock_guard lock(mutex_);
    uint64_t horizon = next_;
    // Entries that stay are moved to the front in their old order, leaving the due ones as a tail
    // that can be moved out and erased in one go.
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [&](const Entry& e) { return !(e.due <= now + 1e-9 && e.order < horizon); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
    entries_.erase(split, entries_.end());
  }
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  // The lock is already released here, because an action may call At, which would otherwise
  // deadlock on the same mutex.
  for (auto& e : due) e.action();
}

size_t Timeline::Pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void Timeline::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace services
