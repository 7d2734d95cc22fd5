#pragma once

#include "platform/core/Log.h"

#include <string_view>

// How the hosts print the log on stderr: the game's own story by default, with game-time stamps
// once a headless run has started its frames; the running commentary (the ad networks' loads, show
// calls and adapters, the ambient walkers' destinations) only when asked for.
namespace host {

enum class StderrLevel {
  All,      // everything, the chatter included
  Info,     // the game's lines, warnings and errors
  Warning,
  Error,
};

// "all", "info", "warning", "error"; false (out untouched) for anything else.
bool ParseStderrLevel(std::string_view text, StderrLevel& out);

// True for an information line of the ad manager or the simulated ad networks, or a walker's
// next destination.
bool IsChatter(std::string_view text);

// Prints the lines the level lets through; returns the sink's id.
int AddStoryStderrSink(StderrLevel level);

// The game time the stamps show; the scenario runner and the headless loop publish it after each
// frame. Before the first, lines carry no stamp.
void PublishGameTime(double seconds);

}  // namespace host
