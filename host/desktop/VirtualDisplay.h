#pragma once

#include <string>
#include <sys/types.h>

namespace host {

// A private X server (Xvfb) drawing with Mesa's software renderer, for screenshots, tests and
// benchmarks on machines without a screen. While it lives, DISPLAY points at it.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // Starts Xvfb with a screen of the size; false, with the reason, when it cannot (not installed).
  bool Start(int width, int height, std::string& error);
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace host
