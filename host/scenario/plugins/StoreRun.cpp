// The simulated store in scenarios: the "store" set-up key and step (what the update and review
// services answer) and the "storeCalls" check (what the game asked of them since the mark).
#include "host/scenario/Scenario.h"
#include "platform/scene/Json.h"
#include "services/Services.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

namespace host {
namespace {

using nlohmann::json;
using platform::JsonIndex;
using platform::JsonKey;

// An enum value by the name its Name function gives it; `last` is the highest value.
template <class E, class NameOf>
E EnumByName(const json& v, const std::string& path, ScenarioParser& p, E last, NameOf nameOf) {
  // Tries each number from 0 to last, so the enum must be contiguous from 0 and last must really
  // be its highest value. A value added after it cannot be named in a scenario until the caller
  // passes the new one.
  std::string text = p.Text(v, path);
  std::string names;
  for (int i = 0; i <= static_cast<int>(last); ++i) {
    E e = static_cast<E>(i);
    if (nameOf(e) == text) return e;
    // Collects the names passed over for the error text, as in "A", "B": the first gets only
    // quotes, later ones a comma before them.
    names += (names.empty() ? "\"" : ", \"") + std::string(nameOf(e)) + "\"";
  }
  // Nothing is returned after this, so the function relies on Fail not coming back.
  p.Fail(path, "expected one of " + names);
}

using services::AppUpdateErrorCode;
using services::AppUpdateStatus;
using services::ReviewErrorCode;
using services::UpdateAvailability;

AppUpdateErrorCode UpdateError(const json& v, const std::string& path, ScenarioParser& p) {
  return EnumByName(v, path, p, AppUpdateErrorCode::UpdateFailed, services::AppUpdateErrorCodeName);
}
ReviewErrorCode ReviewError(const json& v, const std::string& path, ScenarioParser& p) {
  return EnumByName(v, path, p, ReviewErrorCode::LaunchFailed, services::ReviewErrorCodeName);
}

// What a "store" object changes; unset keys leave the store's settings as they are.
struct StoreChange {
  std::optional<double> answerSeconds;
  std::optional<UpdateAvailability> availability;
  // Optional flags keep an explicit false, which forbids the update, apart from a key that was not
  // given.
  std::optional<bool> immediateAllowed, flexibleAllowed;
  std::optional<int> versionCode;
  std::optional<AppUpdateErrorCode> updateInfoError, completeError;
  // An empty list is a change too: it replaces the store's reports with none, while an unset one
  // leaves them.
  std::optional<std::vector<services::AppUpdateReport>> downloadReports;
  std::optional<ReviewErrorCode> reviewRequestError, reviewLaunchError;

  // Because only set fields are written, changes stack: after a set-up with versionCode 12, a step
  // that gives only answerSeconds leaves 12 in place. The report list is replaced whole, not
  // appended to.
  void ApplyTo(services::StoreSettings& s) const {
    if (answerSeconds) s.answerSeconds = *answerSeconds;
    if (availability) s.availability = *availability;
    if (immediateAllowed) s.immediateAllowed = *immediateAllowed;
    if (flexibleAllowed) s.flexibleAllowed = *flexibleAllowed;
    if (versionCode) s.versionCode = *versionCode;
    if (updateInfoError) s.updateInfoError = *updateInfoError;
    if (completeError) s.completeError = *completeError;
    if (downloadReports) s.flexibleReports = *downloadReports;
    if (reviewRequestError) s.requestFlowError = *reviewRequestError;
    if (reviewLaunchError) s.launchFlowError = *reviewLaunchError;
  }
};

// Does all the reading and checking while the scenario is parsed, so applying the result at run
// time has nothing left to refuse. The set-up key and the step share it and accept the same keys.
StoreChange CompileStoreChange(const json& v, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(v, path, {"answerSeconds", "update", "immediateAllowed", "flexibleAllowed", "versionCode", "updateInfoError",
                        "downloadReports", "completeError", "reviewRequestError", "reviewLaunchError"});
  StoreChange c;
  if (v.contains("answerSeconds")) c.answerSeconds = p.Seconds(v["answerSeconds"], JsonKey(path, "answerSeconds"));
  if (v.contains("update"))
    c.availability = EnumByName(v["update"], JsonKey(path, "update"), p, UpdateAvailability::InProgress,
                                services::UpdateAvailabilityName);
  if (v.contains("immediateAllowed")) c.immediateAllowed = p.Bool(v["immediateAllowed"], JsonKey(path, "immediateAllowed"));
  if (v.contains("flexibleAllowed")) c.flexibleAllowed = p.Bool(v["flexibleAllowed"], JsonKey(path, "flexibleAllowed"));
  if (v.contains("versionCode")) c.versionCode = p.Integer(v["versionCode"], JsonKey(path, "versionCode"));
  if (v.contains("updateInfoError")) c.updateInfoError = UpdateError(v["updateInfoError"], JsonKey(path, "updateInfoError"), p);
  if (v.contains("completeError")) c.completeError = UpdateError(v["completeError"], JsonKey(path, "completeError"), p);
  if (v.contains("reviewRequestError"))
    c.reviewRequestError = ReviewError(v["reviewRequestError"], JsonKey(path, "reviewRequestError"), p);
  if (v.contains("reviewLaunchError"))
    c.reviewLaunchError = ReviewError(v["reviewLaunchError"], JsonKey(path, "reviewLaunchError"), p);
  if (v.contains("downloadReports")) {
    std::string at = JsonKey(path, "downloadReports");
    const json& list = v["downloadReports"];
    if (!list.is_array()) p.Fail(at, "expected a list of statuses such as \"Downloading\" or [\"UpdateFailed\", \"Failed\"]");
    // Made before the loop so that an empty list in the file still counts as given.
    c.downloadReports.emplace();
    for (size_t i = 0; i < list.size(); ++i) {
      std::string where = JsonIndex(at, i);
      services::AppUpdateReport report;
      // Points at the entry itself for a plain status, or at the second element of an [error,
      // status] pair. In the plain form report.error keeps its default.
      const json* status = &list[i];
      if (list[i].is_array()) {
        if (list[i].size() != 2) p.Fail(where, "expected [error, status]");
        report.error = UpdateError(list[i][0], JsonIndex(where, 0), p);
        status = &list[i][1];
      }
      // The path follows the form used, so a bad status inside a pair is reported at index 1 of
      // that pair and not at the entry.
      report.status = EnumByName(*status, list[i].is_array() ? JsonIndex(where, 1) : where, p, AppUpdateStatus::Canceled,
                                 services::AppUpdateStatusName);
      c.downloadReports->push_back(report);
    }
  }
  return c;
}

// Null when the run has no services. The store belongs to them, so it is fetched anew at each use
// and not kept.
services::SimulatedStore* StoreOf(ScenarioRun& run) {
  auto* s = services::Services::Of(run.world());
  return s ? &s->simulatedStore() : nullptr;
}

SetupAction CompileStoreSetup(const json& value, const std::string& path, ScenarioParser& p) {
  StoreChange change = CompileStoreChange(value, path, p);
  return [change](ScenarioRun& run) {
    // With no store the set-up is skipped without a message; the step below fails in the same
    // case.
    if (auto* store = StoreOf(run)) change.ApplyTo(store->settings());
  };
}

Step CompileStoreStep(const json& s, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(s, path, {"store"});
  StoreChange change = CompileStoreChange(s["store"], JsonKey(path, "store"), p);
  return [change](ScenarioRun& run) {
    auto* store = StoreOf(run);
    if (!store) return StepResult{false, "store: no services in this run"};
    change.ApplyTo(store->settings());
    return StepResult{};
  };
}

// The store's counters, at the last mark and now.
struct StoreCounts {
  int reviewRequests = 0, reviewLaunches = 0, immediateUpdates = 0, flexibleUpdates = 0, completeUpdates = 0, restarts = 0;

  // Takes a snapshot by value, so the counts of a mark stay fixed while the store goes on
  // counting.
  static StoreCounts Of(const services::SimulatedStore& s) {
    StoreCounts c;
    c.reviewRequests = s.reviewFlowsRequested();
    c.reviewLaunches = s.reviewFlowsLaunched();
    // The conditional yields the chosen field itself, which ++ then raises. Any type other than
    // Immediate counts as flexible: one Immediate and two Flexible give 1 and 2.
    for (auto type : s.updatesStarted()) ++(type == services::AppUpdateType::Immediate ? c.immediateUpdates : c.flexibleUpdates);
    c.completeUpdates = s.completeUpdateCalls();
    c.restarts = s.restarts();
    return c;
  }
  // Any name not tested falls through to restarts, which is right only because the check's
  // AllowKeys limits the names. A new counter needs a line here and a key there.
  int Get(std::string_view key) const {
    if (key == "reviewRequests") return reviewRequests;
    if (key == "reviewLaunches") return reviewLaunches;
    if (key == "immediateUpdates") return immediateUpdates;
    if (key == "flexibleUpdates") return flexibleUpdates;
    if (key == "completeUpdates") return completeUpdates;
    return restarts;
  }
};

struct StoreMark {
  bool listening = false;
  // All zero until the first mark, so a check before it counts from the start of the run.
  StoreCounts atMark;
};

Check CompileStoreCallsCheck(const json& c, const std::string& path, ScenarioParser& p) {
  p.AllowKeys(c, path, {"storeCalls"});
  std::string at = JsonKey(path, "storeCalls");
  const json& want = c["storeCalls"];
  p.AllowKeys(want, at, {"reviewRequests", "reviewLaunches", "immediateUpdates", "flexibleUpdates", "completeUpdates", "restarts"});
  // With nothing named the comparison loop would run zero times and the check would hold whatever
  // the game did.
  if (want.empty()) p.Fail(at, "name at least one count, such as {\"flexibleUpdates\": 1}");
  std::vector<std::pair<std::string, int>> counts;
  for (auto& [key, value] : want.items()) counts.emplace_back(key, p.Integer(value, JsonKey(at, key)));
  ScenarioRun& run = p.run();
  // Only the first "storeCalls" check of a run registers the callback; exchange returns true for
  // the later ones.
  if (!std::exchange(run.State<StoreMark>().listening, true))
    run.OnMark([&run] {
      // The state is looked up again at each mark, and a mark without a store leaves the earlier
      // counts as they were.
      if (auto* store = StoreOf(run)) run.State<StoreMark>().atMark = StoreCounts::Of(*store);
    });
  return [counts](ScenarioRun& r) {
    std::string expected, found;
    auto* store = StoreOf(r);
    if (!store) return Holds(false, "store calls", "no services in this run");
    StoreCounts now = StoreCounts::Of(*store);
    const StoreCounts& then = r.State<StoreMark>().atMark;
    bool holds = true;
    for (auto& [key, want] : counts) {
      // The store's counters run on, so the calls since the mark are the difference: 3 now and 2
      // at the mark is 1. Counters the scenario does not name are not compared, so "no restarts"
      // has to be written as 0.
      int n = now.Get(key) - then.Get(key);
      holds = holds && n == want;
      expected += fmt::format("{}{} {}", expected.empty() ? "" : ", ", want, key);
      found += fmt::format("{}{} {}", found.empty() ? "" : ", ", n, key);
    }
    return Holds(holds, expected + " since the mark", found);
  };
}

// The names given here must equal the keys the step and check compilers read from their objects.
const bool kStoreSteps = [] {
  auto& r = ScenarioRegistry::Global();
  r.AddSetup("store", CompileStoreSetup);
  r.AddStep("store", CompileStoreStep);
  r.AddCheck("storeCalls", CompileStoreCallsCheck);
  return true;
}();

}  // namespace
}  // namespace host
