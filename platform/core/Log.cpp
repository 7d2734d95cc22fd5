/*
 * Hands each log line to a process-wide set of registered sinks, on the thread that wrote it. One
 * mutex guards the set and stays held while the sinks run, so a sink must not log, add or remove
 * sinks itself. LogCapture registers a sink that copies lines into its own list, under a second
 * mutex, for tests to query.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace platform {
namespace {

struct Sinks {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int next = 1;
};

// Built on first use, so code that logs during static initialisation finds it ready.
Sinks& TheSinks() {
  static Sinks sinks;
  return sinks;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string text) {
  LogLine line{level, std::move(text)};
  auto& s = TheSinks();
  std::lock_guard lock(s.mutex);
  // Ids only grow, so map order means sinks run in the order they were added.
  for (auto& [id, sink] : s.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  auto& s = TheSinks();
  std::lock_guard lock(s.mutex);
  int id = s.next++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = TheSinks();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

// RemoveSink waits for a Write in progress, so the callback cannot touch this object once its
// members go.
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

// Takes no lock here: Count locks the mutex, which is not recursive.
bool LogCapture::Contains(std::string_view exact) const { return Count(exact) > 0; }

bool LogCapture::ContainsPrefix(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (std::string_view(l.text).substr(0, prefix.size()) == prefix) return true;
  return false;
}

int LogCapture::Count(std::string_view exact) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_)
    if (l.text == exact) ++n;
  return n;
}

bool LogCapture::InOrder(const std::vector<std::string>& texts) const {
  std::lock_guard lock(mutex_);
  size_t at = 0;
  // One forward pass: a line can match only one text, so {a, a} needs two lines, and an empty list
  // gives true.
  for (auto& l : lines_) {
    if (at < texts.size() && l.text == texts[at]) ++at;
  }
  return at == texts.size();
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

int AddStderrSink(LogLevel minimum) {
  return Log::AddSink([minimum](const LogLine& line) {
    if (static_cast<int>(line.level) < static_cast<int>(minimum)) return;
    if (line.level == LogLevel::Info)
      std::fprintf(stderr, "%s\n", line.text.c_str());
    else
      std::fprintf(stderr, "[%s] %s\n", std::string(LogLevelName(line.level)).c_str(), line.text.c_str());
  });
}

}  // namespace platform
