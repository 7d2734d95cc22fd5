/*
 * Simulates an ad network on a clock: requests put callbacks on timeline_, and Tick runs those
 * that are due and so drives the events. SetSdkKey has to come before Initialize, and loads and
 * new views are ignored until initialisation completes. A full-screen ad goes from Load to Show to
 * ShowNow, which hands it to the shared AdNetworks object to display. A view goes from CreateView
 * to LoadView, which repeats itself for refreshes, and MaybeImpress reports its revenue once it is
 * both loaded and visible.
 */
#include "services/max/SimulatedMax.h"

#include <array>

#include "platform/core/Log.h"

namespace services {
namespace {

// Serves lookups in both directions, and its order is the order of MaxErrorCodeNames. A code
// without a row here would be named "Unspecified".
constexpr std::array<std::pair<MaxErrorCode, std::string_view>, 9> kErrorNames{{
    {MaxErrorCode::Unspecified, "Unspecified"},
    {MaxErrorCode::NoFill, "NoFill"},
    {MaxErrorCode::LoadFailed, "LoadFailed"},
    {MaxErrorCode::DisplayFailed, "DisplayFailed"},
    {MaxErrorCode::NetworkError, "NetworkError"},
    {MaxErrorCode::Timeout, "Timeout"},
    {MaxErrorCode::NoNetwork, "NoNetwork"},
    {MaxErrorCode::AlreadyShowing, "AlreadyShowing"},
    {MaxErrorCode::NotReady, "NotReady"},
}};

// The key selects a settings entry, while FormatLabel gives the spelling reported in
// MaxAdInfo::format.
std::string_view FormatKey(MaxFullScreenFormat format) {
  switch (format) {
    case MaxFullScreenFormat::Interstitial:
      return "interstitial";
    case MaxFullScreenFormat::Rewarded:
      return "rewarded";
    case MaxFullScreenFormat::AppOpen:
      return "appOpen";
  }
  return "interstitial";
}

std::string_view FormatLabel(MaxFullScreenFormat format) {
  switch (format) {
    case MaxFullScreenFormat::Interstitial:
      return "Interstitial";
    case MaxFullScreenFormat::Rewarded:
      return "Rewarded";
    case MaxFullScreenFormat::AppOpen:
      return "AppOpen";
  }
  return "Interstitial";
}

std::string_view FormatKey(MaxViewFormat format) { return format == MaxViewFormat::Banner ? "banner" : "mrec"; }
std::string_view FormatLabel(MaxViewFormat format) { return format == MaxViewFormat::Banner ? "Banner" : "MRec"; }

MaxViewEvents& ViewEvents(Max& max, MaxViewFormat format) {
  return format == MaxViewFormat::Banner ? max.Banner : max.MRec;
}

}  // namespace

std::string_view MaxErrorCodeName(MaxErrorCode code) {
  for (auto& [c, name] : kErrorNames)
    if (c == code) return name;
  return "Unspecified";
}

bool MaxErrorCodeFromName(std::string_view name, MaxErrorCode& code) {
  // An unknown name leaves code untouched; Error relies on this to keep its fallback.
  for (auto& [c, n] : kErrorNames)
    if (n == name) {
      code = c;
      return true;
    }
  return false;
}

std::vector<std::string> MaxErrorCodeNames() {
  std::vector<std::string> names;
  for (auto& [c, n] : kErrorNames) names.emplace_back(n);
  return names;
}

std::string_view MaxAdViewPositionName(MaxAdViewPosition position) {
  // Indexed by the enum's value, so the order must match MaxAdViewPosition: BottomCenter is 7 and
  // picks the eighth name.
  static constexpr std::array<std::string_view, 9> names{"TopLeft",    "TopCenter",    "TopRight",
                                                         "Centered",   "CenterLeft",   "CenterRight",
                                                         "BottomLeft", "BottomCenter", "BottomRight"};
  return names[static_cast<size_t>(position)];
}

SimulatedMax::SimulatedMax(AdNetworks& networks) : networks_(networks) {}

void SimulatedMax::SetSdkKey(std::string_view key) {
  sdkKey_ = std::string(key);
  // The key is a secret: say only whether one came.
  if (sdkKey_.empty())
    platform::Log::Error("MAX: an empty SDK key was set");
  else
    platform::Log::Info("MAX: SDK key set");
}

void SimulatedMax::Initialize() {
  if (initialized_ || initializing_) return;
  if (sdkKey_.empty()) {
    platform::Log::Error("MAX: initialisation refused: no SDK key was set");
    return;
  }
  initializing_ = true;
  const NetworkSettings& settings = networks_.settings().max;
  // initializing_ stays set here, so SdkInitialized is not raised and further calls return at the
  // top: an initialisation that hangs.
  if (!settings.initCompletes) return;
  timeline_.At(networks_.Now() + settings.initSeconds, [this] {
    initializing_ = false;
    // Set before the event so that a handler of SdkInitialized can call Load or CreateView at
    // once.
    initialized_ = true;
    SdkInitialized.Raise(MaxInitialization{true});
  });
}

// An entry in unitFormats_ overrides the format the unit is used as. A unit mapped to "rewarded"
// but loaded as an interstitial takes the rewarded settings, while its events still come from the
// interstitial stream with the label "Interstitial".
std::string SimulatedMax::SettingsFormat(const std::string& unit, std::string_view usedAs) const {
  auto it = unitFormats_.find(unit);
  return it != unitFormats_.end() ? it->second : std::string(usedAs);
}

const UnitSettings& SimulatedMax::Settings(const std::string& unit, std::string_view usedAs) const {
  return networks_.settings().max.Format(SettingsFormat(unit, usedAs));
}

MaxAdInfo SimulatedMax::Info(const std::string& unit, std::string_view usedAs, std::string_view format) const {
  const UnitSettings& s = Settings(unit, usedAs);
  MaxAdInfo info;
  info.unitId = unit;
  info.format = std::string(format);
  info.network = s.network;
  info.revenue = s.revenue;
  return info;
}

MaxErrorInfo SimulatedMax::Error(const SimulatedError& e, MaxErrorCode fallback) const {
  MaxErrorInfo info;
  // The fallback goes in first and is replaced only if the configured name is a known one.
  info.code = fallback;
  MaxErrorCodeFromName(e.name, info.code);
  info.message = e.message;
  return info;
}

int SimulatedMax::LoadRequests(const std::string& unit) const {
  auto it = loadRequests_.find(unit);
  return it == loadRequests_.end() ? 0 : it->second;
}

void SimulatedMax::Tick() { timeline_.RunDue(networks_.Now()); }

// ---- Full-screen ads ----

void SimulatedMax::Load(MaxFullScreenFormat format, const std::string& unit) {
  // Counted before any check, so LoadRequests also includes loads that are ignored because of
  // missing initialisation or a load already running.
  ++loadRequests_[unit];
  if (!initialized_) {
    platform::Log::Warning("MAX: load of " + unit + " before the network was initialised is ignored");
    return;
  }
  auto key = std::make_pair(static_cast<int>(format), unit);
  FullScreenUnit& u = fullScreen_[key];
  if (u.loading) return;  // one load at a time per unit
  const UnitSettings& s = Settings(unit, FormatKey(format));
  u.loading = true;
  // Readiness is taken now and checked again when the load ends. If the ad was shown or expired in
  // between, the load goes on to a new fill: an ad expiring at 100 is gone when a load started at
  // 95 ends at 105.
  bool alreadyReady = IsReady(format, unit);
  timeline_.At(networks_.Now() + s.loadSeconds, [this, format, unit, key, alreadyReady] {
    FullScreenUnit& u = fullScreen_[key];
    // Cleared before any event, so a LoadFailed handler can retry at once instead of being dropped
    // as a second load.
    u.loading = false;
    // Settings are looked up afresh, so the result follows those in force when the load ends; only
    // the delay was fixed at the request.
    std::string settingsFormat = SettingsFormat(unit, FormatKey(format));
    const UnitSettings& s = networks_.settings().max.Format(settingsFormat);
    // A unit that still holds an ad answers with it again.
    if (alreadyReady && IsReady(format, unit)) {
      Events(format).Loaded.Raise(unit, Info(unit, FormatKey(format), FormatLabel(format)));
      return;
    }
    // Being offline is checked before DecideFill, so such a load asks for no fill decision.
    if (!networks_.Online()) {
      u.ready = false;
      Events(format).LoadFailed.Raise(unit, MaxErrorInfo{MaxErrorCode::NoNetwork, "No network."});
      return;
    }
    if (networks_.DecideFill(AdNetworkId::Max, settingsFormat)) {
      u.ready = true;
      // With canShow false, Loaded is still raised but IsReady answers false, so a later Show ends
      // in DisplayFailed with NotReady.
      u.canShow = s.canShow;
      // Zero means the ad does not expire. Filled at 40 with expireSeconds 30, it is ready until
      // just before 70.
      u.expiresAt = s.expireSeconds > 0 ? networks_.Now() + s.expireSeconds : 0;
      Events(format).Loaded.Raise(unit, Info(unit, FormatKey(format), FormatLabel(format)));
    } else {
      u.ready = false;
      Events(format).LoadFailed.Raise(unit, Error(s.loadError, MaxErrorCode::NoFill));
    }
  });
}

bool SimulatedMax::IsReady(MaxFullScreenFormat format, const std::string& unit) const {
  auto it = fullScreen_.find(std::make_pair(static_cast<int>(format), unit));
  if (it == fullScreen_.end()) return false;
  const FullScreenUnit& u = it->second;
  return u.ready && u.canShow && (u.expiresAt == 0 || networks_.Now() < u.expiresAt);
}

void SimulatedMax::Show(MaxFullScreenFormat format, const std::string& unit, const std::string& placement,
                        const std::string& /*customData*/) {
  if (!IsReady(format, unit)) {
    // The failure goes through the timeline, like the events of a successful show, so callers
    // handle both the same way.
    timeline_.At(networks_.Now(), [this, format, unit] {
      MaxErrorInfo error{MaxErrorCode::NotReady, "No ad is ready for " + unit + "."};
      Events(format).DisplayFailed.Raise(unit, error, Info(unit, FormatKey(format), FormatLabel(format)));
    });
    return;
  }
  // Cleared here rather than in ShowNow, so a second Show before the next Tick gets NotReady. The
  // ad is spent even if displaying it then fails.
  fullScreen_[std::make_pair(static_cast<int>(format), unit)].ready = false;  // an ad shows once
  timeline_.At(networks_.Now(), [this, format, unit, placement] { ShowNow(format, unit, placement); });
}

void SimulatedMax::ShowNow(MaxFullScreenFormat format, const std::string& unit, std::string placement) {
  std::string settingsFormat = SettingsFormat(unit, FormatKey(format));
  const UnitSettings& s = networks_.settings().max.Format(settingsFormat);
  MaxAdInfo info = Info(unit, FormatKey(format), FormatLabel(format));
  info.placement = std::move(placement);
  MaxFullScreenEvents& events = Events(format);
  // A configured display failure returns before Begin, so it raises neither Displayed nor
  // RevenuePaid.
  if (s.outcome == ShowOutcome::FailDisplay) {
    events.DisplayFailed.Raise(unit, Error(s.displayError, MaxErrorCode::DisplayFailed), info);
    return;
  }
  ShowingAd ad{AdNetworkId::Max, settingsFormat, unit, 0, s.showSeconds, s.outcome};
  bool rewarded = format == MaxFullScreenFormat::Rewarded;
  // The callbacks hold a reference to this object's event streams, so the object must outlive the
  // showing ad.
  bool began = networks_.Begin(
      std::move(ad),
      [&events, unit, info] {
        events.Displayed.Raise(unit, info);
        events.RevenuePaid.Raise(unit, info);
      },
      [&events, unit, info, rewarded](ShowOutcome outcome) {
        if (outcome == ShowOutcome::Click) events.Clicked.Raise(unit, info);
        // A click counts as a finished rewarded ad and raises Clicked, ReceivedReward, then
        // Hidden. Other outcomes close it without a reward.
        if (rewarded && (outcome == ShowOutcome::Complete || outcome == ShowOutcome::Click))
          events.ReceivedReward.Raise(unit, MaxReward{"Reward", 1}, info);
        events.Hidden.Raise(unit, info);
      });
  if (!began)
    events.DisplayFailed.Raise(unit, MaxErrorInfo{MaxErrorCode::AlreadyShowing, "Another ad is showing."}, info);
}

// ---- View ads ----

SimulatedMax::ViewUnit* SimulatedMax::FindView(MaxViewFormat format, const std::string& unit) {
  auto it = views_.find(std::make_pair(static_cast<int>(format), unit));
  return it == views_.end() ? nullptr : &it->second;
}

// Returns a pointer into views_, or null for an unknown view; do not keep it past DestroyView.
// Views returns copies instead.
const MaxViewState* SimulatedMax::View(MaxViewFormat format, const std::string& unit) const {
  auto it = views_.find(std::make_pair(static_cast<int>(format), unit));
  return it == views_.end() ? nullptr : &it->second.state;
}

std::vector<MaxViewState> SimulatedMax::Views() const {
  std::vector<MaxViewState> out;
  for (auto& [key, v] : views_) out.push_back(v.state);
  return out;
}

void SimulatedMax::CreateView(MaxViewFormat format, const std::string& unit, MaxAdViewPosition position) {
  ++loadRequests_[unit];
  if (!initialized_) {
    platform::Log::Warning("MAX: view " + unit + " created before the network was initialised is ignored");
    return;
  }
  ViewUnit& v = views_[std::make_pair(static_cast<int>(format), unit)];
  // Creating an existing view again starts it afresh, dropping its visibility, banner parameters
  // and load state.
  v = ViewUnit{};
  v.state.format = format;
  v.state.unit = unit;
  v.state.position = position;
  LoadView(format, unit);
}

void SimulatedMax::LoadView(MaxViewFormat format, const std::string& unit) {
  ViewUnit* v = FindView(format, unit);
  if (!v) return;
  // The counter is shared by all views and only goes up, so a callback can tell whether its load
  // is still the current one. If a view created as 1 is destroyed and created again as 2, the
  // callback holding 1 stops.
  uint64_t generation = v->generation = ++viewGenerations_;
  const UnitSettings& s = Settings(unit, FormatKey(format));
  timeline_.At(networks_.Now() + s.loadSeconds, [this, format, unit, generation] {
    ViewUnit* v = FindView(format, unit);
    if (!v || v->generation != generation) return;  // destroyed or created anew meanwhile
    std::string settingsFormat = SettingsFormat(unit, FormatKey(format));
    const UnitSettings& s = networks_.settings().max.Format(settingsFormat);
    MaxViewEvents& events = ViewEvents(*this, format);
    if (!networks_.Online()) {
      v->state.loaded = false;
      events.LoadFailed.Raise(unit, MaxErrorInfo{MaxErrorCode::NoNetwork, "No network."});
    } else if (networks_.DecideFill(AdNetworkId::Max, settingsFormat)) {
      v->state.loaded = true;
      // Each successful load may pay again, so a view that stays on screen earns one impression
      // per refresh.
      v->impressed = false;
      events.Loaded.Raise(unit, Info(unit, FormatKey(format), FormatLabel(format)));
      // Covers a view shown before its load ended; ShowView covers the opposite order.
      MaybeImpress(format, unit);
    } else {
      v->state.loaded = false;
      events.LoadFailed.Raise(unit, Error(s.loadError, MaxErrorCode::NoFill));
    }
    // Refreshing goes on after a failed load and while the view is hidden. With loadSeconds 1 and
    // refreshSeconds 30, a view created at 0 loads at 1, starts again at 31 and loads at 32.
    if (s.refreshSeconds > 0)
      timeline_.At(networks_.Now() + s.refreshSeconds, [this, format, unit, generation] {
        ViewUnit* v = FindView(format, unit);
        if (v && v->generation == generation) LoadView(format, unit);
      });
  });
}

// A loaded view on screen pays one impression per load; with the click outcome the player taps it
// after showSeconds.
void SimulatedMax::MaybeImpress(MaxViewFormat format, const std::string& unit) {
  ViewUnit* v = FindView(format, unit);
  if (!v || !v->state.visible || !v->state.loaded || v->impressed) return;
  // Stays set through hiding and showing, so that showing the same load again does not pay twice.
  v->impressed = true;
  MaxViewEvents& events = ViewEvents(*this, format);
  MaxAdInfo info = Info(unit, FormatKey(format), FormatLabel(format));
  events.RevenuePaid.Raise(unit, info);
  const UnitSettings& s = Settings(unit, FormatKey(format));
  if (s.outcome == ShowOutcome::Click) {
    uint64_t generation = v->generation;
    timeline_.At(networks_.Now() + s.showSeconds, [this, format, unit, generation, info] {
      ViewUnit* v = FindView(format, unit);
      // The tap is dropped if the view is hidden at that moment, or if a refresh has begun, since
      // LoadView changes the generation.
      if (!v || v->generation != generation || !v->state.visible) return;
      ViewEvents(*this, format).Clicked.Raise(unit, info);
    });
  }
}

void SimulatedMax::ShowView(MaxViewFormat format, const std::string& unit) {
  ViewUnit* v = FindView(format, unit);
  if (!v) return;
  v->state.visible = true;
  // Scheduled so that RevenuePaid is raised from the timeline, not inside this call. If the view
  // has not loaded yet, nothing happens until LoadView's callback tries again.
  timeline_.At(networks_.Now(), [this, format, unit] { MaybeImpress(format, unit); });
}

void SimulatedMax::HideView(MaxViewFormat format, const std::string& unit) {
  // Only visibility changes: the loaded ad and the refresh cycle carry on.
  if (ViewUnit* v = FindView(format, unit)) v->state.visible = false;
}

void SimulatedMax::UpdateViewPosition(MaxViewFormat format, const std::string& unit, MaxAdViewPosition position) {
  if (ViewUnit* v = FindView(format, unit)) v->state.position = position;
}

void SimulatedMax::DestroyView(MaxViewFormat format, const std::string& unit) {
  // Pending load, refresh and click callbacks look the view up again, find nothing and stop.
  // Destroying an unknown view does nothing.
  views_.erase(std::make_pair(static_cast<int>(format), unit));
}

void SimulatedMax::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
  ViewUnit* v = FindView(MaxViewFormat::Banner, unit);
  if (!v) return;
  auto& params = v->state.extraParameters;
  // A repeated key replaces the value in place, so each key appears once and keeps its first
  // position.
  for (auto& [k, val] : params)
    if (k == key) {
      val = value;
      return;
    }
  params.emplace_back(key, value);
}

void SimulatedMax::SetBannerWidth(const std::string& unit, float width) {
  // Like the other banner setters, this needs an existing banner view; a width set before
  // CreateView is dropped.
  if (ViewUnit* v = FindView(MaxViewFormat::Banner, unit)) v->state.width = width;
}

void SimulatedMax::SetBannerBackgroundColor(const std::string& unit, platform::Color color) {
  if (ViewUnit* v = FindView(MaxViewFormat::Banner, unit)) v->state.background = color;
}

}  // namespace services
