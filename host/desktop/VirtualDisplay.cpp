/*
 * Runs Xvfb as a child process and points this process's DISPLAY at it. Start forks, then waits on
 * a pipe for the display number, and changes the environment only once that has arrived. The
 * destructor ends the child and puts DISPLAY back.
 */
#include "host/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace host {
namespace {

std::string FindXvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::string path = std::string(dir) + "/Xvfb";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

}  // namespace

bool VirtualDisplay::Start(int width, int height, std::string& error) {
  std::string xvfb = FindXvfb();
  if (xvfb.empty()) {
    error = "Xvfb is not installed (package xvfb)";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe for Xvfb";
    return false;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    // -displayfd: Xvfb picks a free display and writes its number once it is ready.
    execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
          "-noreset", static_cast<char*>(nullptr));
    // Reached only if execl failed; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // Without this the parent would hold the pipe open itself and never see end of file when the
  // child dies.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    error = "could not start Xvfb";
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Waits up to 15 s for each byte; "99" and a newline give ":99".
  while (poll(&p, 1, 15000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb did not start";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return false;
  }
  display_ = ":" + number;
  if (const char* old = std::getenv("DISPLAY")) {
    previous_ = old;
    hadPrevious_ = true;
  }
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  if (hadPrevious_)
    setenv("DISPLAY", previous_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace host
