#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

// Wall time as seconds since the Unix epoch (UTC) plus a local offset. The game reads it only for
// spacing and expiry rules; tests and scenarios replace it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double UtcSeconds() const = 0;
  virtual int LocalOffsetMinutes() const = 0;
  double LocalSeconds() const { return UtcSeconds() + LocalOffsetMinutes() * 60.0; }
  // Called by the world each frame with the unscaled frame time.
  virtual void OnFrame(double /*unscaledDelta*/) {}
};

class SystemClock final : public Clock {
 public:
  double UtcSeconds() const override;
  int LocalOffsetMinutes() const override;
};

// Starts at a set time and moves only with the frames (and with Advance).
class FakeClock final : public Clock {
 public:
  explicit FakeClock(double utcSeconds = 1767225600.0 /* 2026-01-01T00:00:00Z */, int offsetMinutes = 0)
      : utc_(utcSeconds), offset_(offsetMinutes) {}
  double UtcSeconds() const override { return utc_; }
  int LocalOffsetMinutes() const override { return offset_; }
  void OnFrame(double unscaledDelta) override { utc_ += unscaledDelta; }
  void Set(double utcSeconds) { utc_ = utcSeconds; }
  void SetOffsetMinutes(int minutes) { offset_ = minutes; }
  void Advance(double seconds) { utc_ += seconds; }

 private:
  double utc_;
  int offset_;
};

// "2026-01-01T00:00:00Z" (optionally with a fraction, "...:00.250Z") -> seconds since the epoch;
// returns false, leaving `seconds` alone, on a malformed text or a date that does not exist.
bool ParseUtc(const std::string& text, double& seconds);

}  // namespace platform
