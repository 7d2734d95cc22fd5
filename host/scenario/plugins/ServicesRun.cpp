// Every run's outside services, and the scenario keys that drive and read them: the "ads" and
// "remoteConfig" set-up, the "ads" step, the "event", "revenue" and "intent" checks.
#include "host/Run.h"
#include "host/scenario/Scenario.h"
#include "platform/device/Device.h"
#include "platform/scene/Json.h"
#include "services/Services.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonKey;

// Later assignments win here: the options start with the asset source, take what the config folder
// loads, then take the run's own settings. Keep that order, or a file could overrule what the run
// was started with.
void SetUpServices(platform::World& world, const RunConfig& config) {
  services::ServicesOptions options;
  std::string error;
  std::string configDir = (std::filesystem::path(config.assetsDir) / "config").string();
  // Served from this run's assets even when another file of the folder is refused.
  options.remoteConfig.source = (std::filesystem::path(configDir) / "remote-config.json").string();
  // A refused configuration is only logged; the services are still installed below with whatever
  // the options hold by then.
  if (!services::LoadServicesConfig(configDir, options, error))
    platform::Log::Errorf("Services: {} (running with the built-in defaults)", error);
  if (!config.remoteConfigUrl.empty()) options.remoteConfig.source = config.remoteConfigUrl;
  // Without a data directory the cache, analytics and attribution paths stay as the load left
  // them.
  if (!config.dataDir.empty()) {
    std::filesystem::path data(config.dataDir);
    options.remoteConfig.cacheDir = (data / "remote-config-cache").string();
    options.analyticsFile = (data / "analytics.jsonl").string();
    options.attributionFile = (data / "attribution.jsonl").string();
  }
  // A desktop run gets the hand-off and leaves full-screen ads open until something ends them;
  // with desktop false both flags flip.
  options.desktopHandoff = config.desktop;
  options.endFullScreenAdsAutomatically = !config.desktop;
  options.pauseBehindFullScreenAds = true;
  // Requests test the device at the moment they are made.
  options.online = [&world] {
    // The device is looked up on each call, so one added to the world later still counts. A world
    // with no device counts as online. The lambda holds the world by reference and must not
    // outlive it.
    auto* device = world.Get<platform::Device>();
    return !device || device->IsOnline();
  };
  services::Services::Install(world, std::move(options));
}

// Registration is a side effect of initialising this constant, so the set-up joins the run without
// a call from elsewhere.
const bool kServicesRun = [] {
  AddRunSetup(SetUpServices);
  return true;
}();

// Null when the world has no services. Set-up actions then do nothing, while steps and checks
// report a failure.
services::Services* ServicesOf(ScenarioRun& run) { return services::Services::Of(run.world()); }

// What the recorders held at the last mark.
struct ServicesMark {
  // Set once the run has its mark callback, so several checks in one scenario share a single
  // callback.
  bool listening = false;
  // Zero until the first mark, so a check that runs before any mark looks at everything recorded
  // since the run began.
  size_t events = 0, reports = 0, intents = 0;
};

// Each check that counts "since the mark" calls this while it is compiled, so the callback is in
// place before the check itself runs.
void ListenForMarks(ScenarioRun& run) {
  auto& mark = run.State<ServicesMark>();
  // exchange returns the old value: false on the first call, which goes on to register, and true
  // on later ones, which leave here.
  if (std::exchange(mark.listening, true)) return;
  run.OnMark([&run] {
    auto& m = run.State<ServicesMark>();
    if (auto* s = ServicesOf(run)) {
      m.events = s->analyticsRecorder().Size();
      m.reports = s->attributionRecorder().Size();
      m.intents = s->simulatedAndroid().Started().size();
    }
  });
}

// Checked against empty settings when the file is read, applied to the live ones when it runs.
void CheckAdsShape(const json& section, const std::string& path, ScenarioParser& p) {
  // The scratch settings are thrown away; only the error matters, so a malformed section fails at
  // reading with its path.
  services::AdNetworkSettings scratch;
  std::string error;
  if (!services::ApplyAdNetworkJson(section, path, scratch, error)) p.Fail(path, error);
}

SetupAction CompileAdsSetup(const json& value, const std::string& path, ScenarioParser& p) {
  CheckAdsShape(value, path, p);
  // The value and path are captured as copies because the action runs after this function's
  // references may have ended.
  return [value, path](ScenarioRun& run) {
    std::string error;
    if (auto* s = ServicesOf(run)) s->adNetworks().Apply(value, path, error);
  };
}

// The step can be used mid-run to change the ad settings. Unlike the set-up, it fails with a
// message when there are no services or the section is refused.
Step CompileAdsStep(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"ads"});
  std::string at = JsonKey(path, "ads");
  CheckAdsShape(s["ads"], at, p);
  json section = s["ads"];
  return [section, at](ScenarioRun& run) {
    auto* services = ServicesOf(run);
    if (!services) return StepResult{false, "ads: no services in this run"};
    std::string error;
    if (!services->adNetworks().Apply(section, at, error)) return StepResult{false, "ads: " + error};
    return StepResult{};
  };
}

// The value is parsed once, while the file is read; at run time the finished scenario is only
// handed over.
SetupAction CompileRemoteConfigSetup(const json& value, const std::string& path, ScenarioParser& p) {
  services::RemoteConfigScenario scenario;
  std::string error;
  if (!services::ParseRemoteConfigScenario(value, path, scenario, error)) p.Fail(path, error);
  return [scenario](ScenarioRun& run) {
    if (auto* s = ServicesOf(run)) s->simulatedRemoteConfig().SetScenario(scenario);
  };
}

// The value is read as text first and otherwise as a double; std::get throws for any other kind,
// so a new kind needs its own branch here and in ParameterMatches.
std::string ParameterText(const services::AnalyticsParameter& parameter) {
  if (auto* text = std::get_if<std::string>(&parameter.value)) return fmt::format("{}={}", parameter.name, *text);
  return fmt::format("{}={}", parameter.name, std::get<double>(parameter.value));
}

// Kinds must agree as well as values: a wanted 3 does not match the text "3". Numbers may differ
// by 1e-9, so 0.3 matches a recorded 0.1 + 0.2.
bool ParameterMatches(const services::AnalyticsParameter& have, const std::string& name, const json& want) {
  if (have.name != name) return false;
  if (auto* text = std::get_if<std::string>(&have.value)) return want.is_string() && want.get<std::string>() == *text;
  return want.is_number() && std::abs(want.get<double>() - std::get<double>(have.value)) <= 1e-9;
}

Check CompileEventCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"event", "params", "count"});
  std::string name = p.Text(c["event"], JsonKey(path, "event"));
  // Unset means the parameters are not looked at; a set but empty list means the event must have
  // none.
  std::optional<std::vector<std::pair<std::string, json>>> params;
  if (c.contains("params")) {
    std::string at = JsonKey(path, "params");
    if (!c["params"].is_array()) p.Fail(at, "expected a list of [name, value] pairs");
    params.emplace();
    for (size_t i = 0; i < c["params"].size(); ++i) {
      const json& pair = c["params"][i];
      std::string where = platform::JsonIndex(at, i);
      // The order of these tests matters: the kind and size are known before pair[0] and pair[1]
      // are read.
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !(pair[1].is_string() || pair[1].is_number()))
        p.Fail(where, "expected [name, text or number]");
      params->emplace_back(pair[0].get<std::string>(), pair[1]);
    }
  }
  // Without a count one match is enough. A count must be met exactly, so 0 asserts that the event
  // was not sent.
  std::optional<int> count;
  if (c.contains("count")) count = p.Integer(c["count"], JsonKey(path, "count"));
  ListenForMarks(p.run());
  return [=](ScenarioRun& run) {
    std::string expected = fmt::format("{} event \"{}\"", count ? std::to_string(*count) : "an", name);
    if (params) expected += " with its parameters in order";
    auto* s = ServicesOf(run);
    if (!s) return Holds(false, expected, "no services in this run");
    int n = 0;
    std::string seen;
    for (const auto& e : s->analyticsRecorder().EventsSince(run.State<ServicesMark>().events)) {
      if (e.name != name) continue;
      std::string shown;
      for (auto& parameter : e.parameters) shown += (shown.empty() ? "" : ", ") + ParameterText(parameter);
      // Every event of this name is listed, matching or not, so a failed check shows how the
      // parameters differed.
      seen += (seen.empty() ? "" : "; ") + e.name + "(" + shown + ")";
      // Sizes are compared first, which keeps e.parameters[i] in range below. Matching is by
      // position: level then mode does not match mode then level.
      bool matches = !params || params->size() == e.parameters.size();
      for (size_t i = 0; matches && params && i < params->size(); ++i)
        matches = ParameterMatches(e.parameters[i], (*params)[i].first, (*params)[i].second);
      n += matches ? 1 : 0;
    }
    return Holds(count ? n == *count : n > 0, expected, seen.empty() ? "no such event since the mark" : fmt::format("{} matching: {}", n, seen));
  };
}

Check CompileRevenueCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"revenue", "count"});
  std::string at = JsonKey(path, "revenue");
  const json& want = c["revenue"];
  if (!want.is_object()) p.Fail(at, "expected an object of network, mediation, currency, revenue");
  p.AllowKeys(want, at, {"network", "mediation", "currency", "revenue"});
  // Read now: a value of the wrong kind is a malformed file, not a comparison skipped or never met.
  auto text = [&](const char* key) {
    // A key left out becomes nullopt, which the comparison below accepts as matching any value.
    return want.contains(key) ? std::optional<std::string>(p.Text(want[key], JsonKey(at, key))) : std::nullopt;
  };
  const std::optional<std::string> network = text("network"), mediation = text("mediation"), currency = text("currency");
  std::optional<double> revenue;
  if (want.contains("revenue")) revenue = p.Number(want["revenue"], JsonKey(at, "revenue"));
  std::optional<int> count;
  if (c.contains("count")) count = p.Integer(c["count"], JsonKey(path, "count"));
  ListenForMarks(p.run());
  // want is a reference, but capturing it by copy stores the json object itself, so the message
  // can still print it after parsing.
  return [=](ScenarioRun& run) {
    std::string expected = fmt::format("{} ad-revenue report(s) like {}", count ? std::to_string(*count) : "some", want.dump());
    auto* s = ServicesOf(run);
    if (!s) return Holds(false, expected, "no services in this run");
    int n = 0, all = 0;
    for (const auto& r : s->attributionRecorder().ReportsSince(run.State<ServicesMark>().reports)) {
      // Counts reports of every kind, so the message can tell "0 matching of 3" from nothing
      // reported at all.
      ++all;
      bool ok = (!network || *network == r.data.monetisationNetwork) &&
                (!mediation || *mediation == services::MediationNetworkName(r.data.mediationNetwork)) &&
                (!currency || *currency == r.data.currency) &&
                (!revenue || std::abs(*revenue - r.data.revenue) <= 1e-9);
      n += ok ? 1 : 0;
    }
    return Holds(count ? n == *count : n > 0, expected, fmt::format("{} matching of {} since the mark", n, all));
  };
}

Check CompileIntentCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"intent", "count"});
  std::string at = JsonKey(path, "intent");
  const json& want = c["intent"];
  if (!want.is_object()) p.Fail(at, "expected an object of action, type, data, extras");
  p.AllowKeys(want, at, {"action", "type", "data", "extras"});
  std::optional<int> count;
  if (c.contains("count")) count = p.Integer(c["count"], JsonKey(path, "count"));
  ListenForMarks(p.run());
  return [=](ScenarioRun& run) {
    std::string expected = fmt::format("{} intent(s) like {}", count ? std::to_string(*count) : "an", want.dump());
    auto* s = ServicesOf(run);
    if (!s) return Holds(false, expected, "no services in this run");
    const auto& started = s->simulatedAndroid().Started();
    int n = 0;
    std::string seen;
    // Starts at the number of intents held at the mark, so earlier ones are neither compared nor
    // shown.
    for (size_t i = run.State<ServicesMark>().intents; i < started.size(); ++i) {
      json got = started[i].ToJson();
      seen += (seen.empty() ? "" : "; ") + got.dump();
      bool ok = true;
      for (auto& [key, value] : want.items()) {
        if (key != "extras") {
          // contains comes first because indexing a non-const json object with a missing key would
          // insert a null.
          ok = ok && got.contains(key) && got[key] == value;
          continue;
        }
        // Extras are matched as a subset: wanting one extra accepts an intent that carries three,
        // and an empty object accepts any. The other keys must be equal as a whole.
        for (auto& [extra, v] : value.items()) ok = ok && got["extras"].contains(extra) && got["extras"][extra] == v;
      }
      n += ok ? 1 : 0;
    }
    return Holds(count ? n == *count : n > 0, expected, seen.empty() ? "no intent since the mark" : seen);
  };
}

// A set-up compiler receives the value under its key, while a step or check compiler receives the
// whole object and picks the key out itself. That is why "ads" has two functions, and why the
// names here must match the keys those functions read.
const bool kServicesSteps = [] {
  auto& r = ScenarioRegistry::Global();
  r.AddSetup("ads", CompileAdsSetup);
  r.AddSetup("remoteConfig", CompileRemoteConfigSetup);
  r.AddStep("ads", CompileAdsStep);
  r.AddCheck("event", CompileEventCheck);
  r.AddCheck("revenue", CompileRevenueCheck);
  r.AddCheck("intent", CompileIntentCheck);
  return true;
}();

}  // namespace
}  // namespace host
