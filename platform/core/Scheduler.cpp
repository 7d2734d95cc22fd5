#include "platform/core/Scheduler.h"

#include <algorithm>

namespace platform {

void Scheduler::Schedule(Component* owner, std::string name, double now, double delay, double repeat,
                         std::function<void()> call) {
  Entry e{owner, std::move(name), repeat, std::move(call)};
  entries_.emplace(Key{now + (delay > 0 ? delay : 0), nextSeq_++}, std::move(e));
}

void Scheduler::Cancel(const Component* owner, std::string_view name) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner == owner && it->second.name == name)
      it = entries_.erase(it);
    else
      ++it;
  }
}

void Scheduler::CancelAll(const Component* owner) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner == owner)
      it = entries_.erase(it);
    else
      ++it;
  }
}

bool Scheduler::IsPending(const Component* owner, std::string_view name) const {
  for (auto& [k, e] : entries_)
    if (e.owner == owner && e.name == name) return true;
  return false;
}

bool Scheduler::IsPending(const Component* owner) const {
  for (auto& [k, e] : entries_)
    if (e.owner == owner) return true;
  return false;
}

void Scheduler::RunDue(double now) {
  // What is due and eligible is known now: calls scheduled from here on wait for a later pass.
  const uint64_t limit = std::min(nextSeq_, frameStart_);
  due_.clear();
  for (auto it = entries_.begin(); it != entries_.end() && it->first.due <= now; ++it)
    if (it->first.seq < limit) due_.push_back(it->first);
  for (const Key& key : due_) {
    auto it = entries_.find(key);
    if (it == entries_.end()) continue;  // cancelled by an earlier call of this pass
    auto node = entries_.extract(it);
    Entry& e = node.mapped();
    if (e.repeat >= 0) {
      // Re-armed before the call, so the call itself can cancel its repeats.
      std::function<void()> call = e.call;
      double next = key.due + (e.repeat > 0 ? e.repeat : 0);
      if (next < now && e.repeat > 0) next = now;
      node.key() = Key{next, nextSeq_++};
      entries_.insert(std::move(node));
      call();
    } else {
      std::function<void()> call = std::move(e.call);
      node = {};
      call();
    }
  }
  due_.clear();
}

}  // namespace platform
