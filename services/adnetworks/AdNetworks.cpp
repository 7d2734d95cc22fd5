/*
 * Holds the settings both simulated networks answer from, decides whether each load fills, and
 * runs the single full-screen slot. Settings changes pass through SetSettings, which restarts the
 * load count of each format whose fill rule changed. Begin occupies the slot and Tick, called as
 * time passes, frees it, undoing the pause and the focus loss before reporting the outcome.
 */
#include "services/adnetworks/AdNetworks.h"

#include "platform/core/World.h"

#include <utility>

namespace services {
namespace {

std::string DrawKey(AdNetworkId network, std::string_view format) {
  return std::string(AdNetworkName(network)) + "/" + std::string(format);
}

bool SameFill(const FillRule& a, const FillRule& b) {
  return a.kind == b.kind && a.sequence == b.sequence && a.probability == b.probability;
}

}  // namespace

// The draws get a stream of their own, so the game's random numbers stay the same whatever the
// networks draw.
AdNetworks::AdNetworks(platform::World& world, AdNetworkSettings settings)
    : world_(world), settings_(std::move(settings)), random_(world.random().SeedValue(), 0xad5eedu) {}

void AdNetworks::SetSettings(AdNetworkSettings settings) {
  AdNetworkSettings before = std::move(settings_);
  settings_ = std::move(settings);
  ResetDrawsWhereFillChanged(before);
}

bool AdNetworks::Apply(const nlohmann::json& section, std::string_view source, std::string& error) {
  AdNetworkSettings next = settings_;
  if (!ApplyAdNetworkJson(section, source, next, error)) return false;
  SetSettings(std::move(next));
  return true;
}

void AdNetworks::SetFormat(AdNetworkId network, std::string_view format, UnitSettings unit) {
  AdNetworkSettings next = settings_;
  next.Of(network).formats[std::string(format)] = std::move(unit);
  SetSettings(std::move(next));
}

// A new fill rule starts from its first load.
void AdNetworks::ResetDrawsWhereFillChanged(const AdNetworkSettings& before) {
  // Runs after settings_ has been replaced, so `before` is the only source of the old rules. An
  // unchanged rule keeps its position in its sequence.
  for (AdNetworkId network : {AdNetworkId::Max, AdNetworkId::AdMob})
    for (const auto& format : AdFormatKeys())
      if (!SameFill(before.Of(network).Format(format).fill, settings_.Of(network).Format(format).fill))
        loadsByFormat_.erase(DrawKey(network, format));
}

double AdNetworks::Now() const { return world_.time().unscaledTime; }

bool AdNetworks::DecideFill(AdNetworkId network, std::string_view format) {
  const FillRule& rule = settings_.Of(network).Format(format).fill;
  // The first load of a format creates its counter at 0. The count advances under every kind of
  // rule. With the sequence {true, false}, load 0 fills, load 1 does not, and load 5 is clamped to
  // index 1, so it does not either.
  size_t& loads = loadsByFormat_[DrawKey(network, format)];
  size_t index = loads++;
  switch (rule.kind) {
    case FillRule::Kind::Always:
      return true;
    case FillRule::Kind::Never:
      return false;
    case FillRule::Kind::Sequence:
      return rule.sequence[std::min(index, rule.sequence.size() - 1)];
    case FillRule::Kind::Probability: {
      double draw = static_cast<double>(random_()) / 4294967296.0;  // [0, 1)
      return draw < rule.probability;
    }
  }
  return true;
}

bool AdNetworks::Begin(ShowingAd ad, std::function<void()> onShown, std::function<void(ShowOutcome)> onEnded) {
  if (showing_) return false;
  ad.since = Now();
  showing_ = std::move(ad);
  onEnded_ = std::move(onEnded);
  closeRequested_ = false;
  // As on a phone: the ad's screen takes the focus from the game, which pauses behind it, before
  // it reports itself shown.
  world_.SendApplicationFocus(false);
  pausedWorld_ = pauseBehindAds_;
  if (pausedWorld_) world_.SetPaused(true);
  if (onShown) onShown();
  return true;
}

void AdNetworks::Close() {
  if (showing_) closeRequested_ = true;
}

void AdNetworks::Tick() {
  if (!showing_) return;
  double elapsed = Now() - showing_->since;
  // The small tolerance keeps rounding in the subtraction from delaying the end by a frame:
  // 4.9999999999 elapsed counts as 5.
  bool due = elapsed + 1e-9 >= showing_->showSeconds;
  if (!closeRequested_ && !(endAutomatically_ && due)) return;
  ShowOutcome outcome = due ? showing_->outcome : ShowOutcome::CloseEarly;
  // The slot is emptied before the callback runs, so onEnded can call Begin for another ad without
  // being refused or having its callback overwritten.
  auto onEnded = std::move(onEnded_);
  onEnded_ = nullptr;
  showing_.reset();
  closeRequested_ = false;
  // The ad that paused the world resumes it, whatever was set since.
  if (std::exchange(pausedWorld_, false)) world_.SetPaused(false);
  world_.SendApplicationFocus(true);
  if (onEnded) onEnded(outcome);
}

}  // namespace services
