/*
 * Holds the device facts that hosts and tests can set, and hands links to the desktop. OpenURL
 * records each request, filters it through IsOpenableUrl, and calls Launch only while desktop
 * links are on. Launch starts the opener as a child process and leaves a detached thread to
 * collect its exit status, so the caller doesn't wait for the opener to finish.
 */
#include "platform/device/Device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Schemes compare without case, as URLs define them.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

int Device::InstalledMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying so the byte count can't overflow a 32-bit long: 2097152 pages of
  // 4096 bytes give 8192 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

bool Device::IsOnline() const {
  return reachability_ == Reachability::CarrierData || reachability_ == Reachability::LocalNetwork;
}

void Device::Vibrate() {
  ++vibrations_;
  Log::Info("Vibrate");
}

bool Device::IsOpenableUrl(std::string_view url) {
  // Control characters and spaces have no place in a link and could confuse the opener's parsing.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  for (std::string_view web : {"http://", "https://"})
    if (StartsWithNoCase(url, web)) return url.size() > web.size();
  return StartsWithNoCase(url, "mailto:");
}

void Device::OpenURL(const std::string& url) {
  requestedUrls_.push_back(url);
  if (url.empty()) {
    Log::Warning("OpenURL: empty link ignored");
    return;
  }
  if (!IsOpenableUrl(url)) {
    Log::Warningf("OpenURL: \"{}\" ignored (only http, https and mailto links open)", url);
    return;
  }
  // Recorded before the switch is checked, so tests can see accepted links without starting
  // anything.
  openedUrls_.push_back(url);
  Log::Infof("OpenURL: {}", url);
  if (desktopLinks_) Launch(url);
}

void Device::Launch(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // argv needs writable char pointers, hence the local copies.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Errorf("OpenURL: cannot start xdg-open for {} ({})", url, std::strerror(rc));
    return;
  }
  // Reaped off the main thread: the opener may wait on a browser for a while.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait; without the retry the finished child would stay a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

bool ParseReachability(std::string_view text, Reachability& out) {
  if (text == "none") {
    out = Reachability::NotReachable;
  } else if (text == "carrier") {
    out = Reachability::CarrierData;
  } else if (text == "lan") {
    out = Reachability::LocalNetwork;
  } else {
    return false;
  }
  return true;
}

std::string_view ReachabilityName(Reachability r) {
  switch (r) {
    case Reachability::NotReachable: return "none";
    case Reachability::CarrierData: return "carrier";
    case Reachability::LocalNetwork: return "lan";
  }
  // Reached only by a value outside the enumerators, such as a bad cast.
  return "none";
}

}  // namespace platform
