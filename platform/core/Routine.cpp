/*
 * Keeps started coroutines in a list and resumes each when its wait is over. Start runs a routine
 * to its first wait; the awaiter records that wait in the promise, and ResumeDue or
 * ResumeEndOfFrame reads it on later passes. Stopping only marks an entry, and Sweep destroys the
 * frame once no routine is running. Entries therefore keep their positions while a routine runs.
 */
#include "platform/core/Routine.h"

#include <algorithm>

namespace platform {

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
  entries_.clear();
}

RoutineId RoutineRunner::Start(const Component* owner, Routine routine, double now, uint64_t frame) {
  Routine::Handle h = routine.Release();
  // 0 is never a real id, as nextId_ starts at 1.
  if (!h) return 0;
  RoutineId id = nextId_++;
  entries_.push_back(Entry{id, owner, h});
  ResumeEntry(entries_.size() - 1, now, frame);
  Sweep();
  return id;
}

void RoutineRunner::Resume(Entry& e, double now, uint64_t frame) {
  auto& p = e.handle.promise();
  // Cleared first, because the next co_await fills these in during the resume.
  p.wait = Routine::Wait::None;
  p.until = nullptr;
  p.signal.reset();
  p.now = now;
  p.nowFrame = frame;
  // A count, not a flag: a routine can start another, which nests resumes.
  ++running_;
  e.handle.resume();
  --running_;
  if (e.handle.done()) e.stopped = true;
}

size_t RoutineRunner::ResumeEntry(size_t i, double now, uint64_t frame) {
  // The routine may start others and grow the vector: it runs on a copy and is found again by id.
  Entry copy = entries_[i];
  // Left empty while the routine runs, so a loop that checks the handle passes over it.
  entries_[i].handle = {};
  Resume(copy, now, frame);
  for (size_t j = 0; j < entries_.size(); ++j)
    if (entries_[j].id == copy.id) {
      entries_[j].handle = copy.handle;
      // Keeps a stop that was asked for while the routine was running, by itself or by code it
      // called.
      entries_[j].stopped = entries_[j].stopped || copy.stopped;
      return j;
    }
  return i;
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
  Sweep();
}

void RoutineRunner::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.stopped = true;
  Sweep();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id && !e.stopped; });
}

size_t RoutineRunner::Count(const Component* owner) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == owner && !e.stopped; });
}

void RoutineRunner::Sweep() {
  if (running_ > 0) return;  // a routine is on the stack; its frame must not go yet
  for (auto& e : entries_)
    if (e.stopped && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.stopped && !e.handle; }),
                 entries_.end());
}

void RoutineRunner::ResumeDue(double now, uint64_t frame) {
  // Only routines that existed when the pass began; ones started during it already ran.
  const RoutineId limit = nextId_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id >= limit || entries_[i].stopped || !entries_[i].handle) continue;
    auto& p = entries_[i].handle.promise();
    bool due = false;
    switch (p.wait) {
      case Routine::Wait::None: due = true; break;
      // Both tests count: a wait of 0 seconds begun in frame 5 ends in frame 6 at the earliest.
      // The small slack absorbs rounding in the clock.
      case Routine::Wait::Seconds: due = frame > p.frame && now >= p.resumeAt - 1e-9; break;
      case Routine::Wait::Frame: due = frame > p.frame; break;
      // Left for ResumeEndOfFrame.
      case Routine::Wait::EndOfFrame: due = false; break;
      case Routine::Wait::Until: due = p.until && p.until(); break;
      case Routine::Wait::Signal: due = p.signal && *p.signal; break;
    }
    if (due) i = ResumeEntry(i, now, frame);
  }
  Sweep();
}

void RoutineRunner::ResumeEndOfFrame(double now, uint64_t frame) {
  const RoutineId limit = nextId_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id >= limit || entries_[i].stopped || !entries_[i].handle) continue;
    // A routine that waits for the end of frame again is already behind i, so it resumes in the
    // next pass, not this one.
    if (entries_[i].handle.promise().wait == Routine::Wait::EndOfFrame) i = ResumeEntry(i, now, frame);
  }
  Sweep();
}

}  // namespace platform
