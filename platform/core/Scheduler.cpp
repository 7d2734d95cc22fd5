#include "platform/core/Scheduler.h"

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
  const uint64_t limit = nextSeq_;
  for (;;) {
    auto it = entries_.begin();
    while (it != entries_.end() && it->first.due <= now && it->first.seq >= limit) ++it;
    if (it == entries_.end() || it->first.due > now) return;
    Key key = it->first;
    auto node = entries_.extract(it);
    Entry& e = node.mapped();
    std::function<void()> call = e.call;
    if (e.repeat >= 0) {
      // Re-armed before the call, so the call itself can cancel its repeats.
      double next = key.due + (e.repeat > 0 ? e.repeat : 0);
      if (next < now && e.repeat > 0) next = now;
      node.key() = Key{next, nextSeq_++};
      entries_.insert(std::move(node));
    }
    call();
  }
}

}  // namespace platform
