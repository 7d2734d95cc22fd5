#pragma once

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// The process-wide log. Game code writes plain, warning and error lines; the host prints them and
// tests capture them. Safe to call from any thread.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Write(LogLevel level, std::string text);
  static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

  template <class... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
  }

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every line written while it lives; what tests read.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view exact) const;
  bool ContainsPrefix(std::string_view prefix) const;
  int Count(std::string_view exact) const;
  // True when each text appears, as an exact line, after the previous one.
  bool InOrder(const std::vector<std::string>& texts) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int sink_ = 0;
};

// Writes lines at or above a level to stderr, as the hosts do.
int AddStderrSink(LogLevel minimum);

}  // namespace platform
