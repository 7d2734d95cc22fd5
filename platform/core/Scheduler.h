#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;

// Delayed calls of a component's own operations, in due order. A call scheduled while the pass runs
// waits for the next pass, whatever its delay; once the world marks frames with BeginFrame, a call
// scheduled during a frame (before its pass, in Update say) waits for the next frame's pass too.
class Scheduler {
 public:
  // The world calls it first thing each frame: only calls scheduled before it are eligible in this
  // frame's pass.
  void BeginFrame() { frameStart_ = nextSeq_; }
  void Schedule(Component* owner, std::string name, double now, double delay, double repeat,
                std::function<void()> call);
  void Cancel(const Component* owner, std::string_view name);
  void CancelAll(const Component* owner);
  bool IsPending(const Component* owner, std::string_view name) const;
  bool IsPending(const Component* owner) const;
  void RunDue(double now);
  size_t PendingCount() const { return entries_.size(); }

 private:
  struct Key {
    double due;
    uint64_t seq;
    bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
  };
  struct Entry {
    const Component* owner;
    std::string name;
    double repeat;  // < 0: once
    std::function<void()> call;
  };
  std::map<Key, Entry> entries_;
  uint64_t nextSeq_ = 0;
  uint64_t frameStart_ = UINT64_MAX;  // no frames marked: only the pass itself holds calls back
  std::vector<Key> due_;              // reused by RunDue
};

}  // namespace platform
