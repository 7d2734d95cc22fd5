#pragma once

#include "platform/core/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Reachability { NotReachable, CarrierData, LocalNetwork };

// Device facts and OS services, changeable at run time by the host and tests. The facts start at
// fixed values (4096 MB, local network) so runs do not depend on the machine; hosts set them from
// their settings.
class Device : public WorldSystem {
 public:
  int memoryMB() const { return memoryMB_; }
  void SetMemoryMB(int mb) { memoryMB_ = mb; }
  // This machine's installed memory, for hosts that have no setting for it.
  static int InstalledMemoryMB();

  Reachability reachability() const { return reachability_; }
  void SetReachability(Reachability r) { reachability_ = r; }
  bool IsOnline() const;  // carrier data or local network

  void Vibrate();  // recorded and logged ("Vibrate")
  int vibrations() const { return vibrations_; }

  // The host keeps the display on while this is set.
  void SetKeepScreenAwake(bool on) { keepScreenAwake_ = on; }
  bool keepScreenAwake() const { return keepScreenAwake_; }

  // Only http, https and mailto links go to the desktop (xdg-open via posix_spawn, never a shell, only
  // when desktop links are switched on); others and empty ones are logged and ignored. Every call is
  // recorded.
  void OpenURL(const std::string& url);
  // The ones handed to the desktop (or that would be, when off).
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // Every url asked for, refused ones included, in call order.
  const std::vector<std::string>& requestedUrls() const { return requestedUrls_; }
  void SetDesktopLinks(bool on) { desktopLinks_ = on; }  // the hosts switch it on; tests leave it off
  bool desktopLinks() const { return desktopLinks_; }

  // True for the links OpenURL hands on.
  static bool IsOpenableUrl(std::string_view url);

 private:
  void Launch(const std::string& url);

  int memoryMB_ = 4096;
  Reachability reachability_ = Reachability::LocalNetwork;
  int vibrations_ = 0;
  bool keepScreenAwake_ = false;
  bool desktopLinks_ = false;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> requestedUrls_;
};

// "none" | "carrier" | "lan"; false (and out untouched) for anything else.
bool ParseReachability(std::string_view text, Reachability& out);
std::string_view ReachabilityName(Reachability r);

}  // namespace platform
