/*
 * Filters and formats log lines for stderr. The sink compares each line's level with the chosen
 * one, drops chatter from the information lines at the Info level, and prefixes the game time last
 * stored by PublishGameTime.
 */
#include "host/LogStory.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

namespace host {
namespace {

// A negative value means no frame time has been published yet. It is atomic so that one thread can
// log while another publishes; relaxed order is enough because no other data depends on it.
std::atomic<double> gameTime{-1};

}  // namespace

bool ParseStderrLevel(std::string_view text, StderrLevel& out) {
  if (text == "all") out = StderrLevel::All;
  else if (text == "info") out = StderrLevel::Info;
  else if (text == "warning") out = StderrLevel::Warning;
  else if (text == "error") out = StderrLevel::Error;
  else return false;
  return true;
}

namespace {

// "(x, y, z)": where an ambient walker heads next, written at every leg.
bool IsWalkerDestination(std::string_view text) {
  // Seven characters is the shortest full form, as in "(1,2,3)". Only the shape is tested: "(1.5,
  // 0, -3)" passes, while "(10, 20)" fails for having one comma.
  if (text.size() < 7 || text.front() != '(' || text.back() != ')') return false;
  int commas = 0;
  for (char c : text.substr(1, text.size() - 2)) {
    if (c == ',') ++commas;
    else if (!(c == ' ' || c == '.' || c == '-' || (c >= '0' && c <= '9'))) return false;
  }
  return commas == 2;
}

}  // namespace

bool IsChatter(std::string_view text) {
  if (IsWalkerDestination(text)) return true;
  // The AdMob side shares one prefix; the MAX side and the stand-ins speak of their formats.
  for (std::string_view prefix : {"QX >> ", "MAX: ", "......"})
    if (text.substr(0, prefix.size()) == prefix) return true;
  // These words count anywhere in the line and are case-sensitive, so a game message containing
  // "Banner" is chatter too.
  for (std::string_view word : {"AppLovin", "Admob", "AdMob", "AppOpen", "Banner", "MRec", "Interstitial", "Inters ",
                                "Rewarded", "InitSuccess", "Max formats"})
    if (text.find(word) != std::string_view::npos) return true;
  return false;
}

void PublishGameTime(double seconds) { gameTime.store(seconds, std::memory_order_relaxed); }

int AddStoryStderrSink(StderrLevel level) {
  return platform::Log::AddSink([level](const platform::LogLine& line) {
    switch (line.level) {
      case platform::LogLevel::Info:
        // Chatter is tested for information lines alone; a warning that names an ad format still
        // gets through at the Info level.
        if (level != StderrLevel::All && (level != StderrLevel::Info || IsChatter(line.text))) return;
        break;
      case platform::LogLevel::Warning:
        if (level == StderrLevel::Error) return;
        break;
      case platform::LogLevel::Error: break;
    }
    std::string stamp;
    if (double t = gameTime.load(std::memory_order_relaxed); t >= 0) {
      char buffer[32];
      // The fixed width keeps the text aligned: 12.5 prints as "[   12.50 s] ".
      std::snprintf(buffer, sizeof buffer, "[%8.2f s] ", t);
      stamp = buffer;
    }
    std::string tag = line.level == platform::LogLevel::Info
                          ? std::string()
                          : "[" + std::string(platform::LogLevelName(line.level)) + "] ";
    std::fprintf(stderr, "%s%s%s\n", stamp.c_str(), tag.c_str(), line.text.c_str());
  });
}

}  // namespace host
