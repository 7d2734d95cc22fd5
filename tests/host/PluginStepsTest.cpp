// The scenario keys that other layers add: the services' ads, remoteConfig, event, revenue and
// intent; the UI's press, text and fill; audio's played; the animator's animState.
#include "host/scenario/Scenario.h"
#include "tests/host/ScenarioFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace host {
namespace {

using namespace platform;

// Talks to the services the way the game does, from operations a scenario calls.
class ServiceProbe : public Component {
 public:
  // Plain fields, since a scenario reads them by name, as in "ServiceProbe.fetched". They start at
  // values that the steps wait to see change.
  bool fetched = false;
  std::string origin;
  bool interstitialReady = false;
  int hidden = 0;

  // Subscribes before any step can call Fetch or ShowInterstitial, so no completion is missed. The
  // SDK key is set before Initialize, the order the ad SDK expects.
  void Start() override {
    auto* s = services::Services::Of(world());
    // Both fields are set in the one handler, so a scenario that waits for fetched can read origin
    // straight after it.
    s->remoteConfig().FetchCompleted.Add([this](const services::ConfigResponse& r) {
      fetched = true;
      origin = std::string(services::ConfigOriginName(r.requestOrigin));
    });
    s->max().SetSdkKey(s->units().max.sdkKey.Reveal());
    s->max().Initialize();
    // A count, not a flag: two notices for one showing would give 2, and a wait for exactly 1
    // would notice if both came before it looked.
    s->max().Interstitial.Hidden.Add([this](const std::string&, const services::MaxAdInfo&) { ++hidden; });
  }
  // Readiness is asked for anew on each update, because a scenario can read a field but cannot
  // call the query itself. The value is as old as the last Update.
  void Update() override {
    interstitialReady = services::Services::Of(world())->max().IsInterstitialReady("inter-unit");
  }
  void Fetch() { services::Services::Of(world())->remoteConfig().FetchConfigs({}, {}); }
  void LoadInterstitial() { services::Services::Of(world())->max().LoadInterstitial("inter-unit"); }
  void ShowInterstitial() { services::Services::Of(world())->max().ShowInterstitial("inter-unit"); }
  // One call makes one analytics event and one revenue report, which is why the scenario can
  // expect a count of 1 for each. The event carries a string and a number, so both kinds of
  // parameter are compared.
  void Impression() {
    auto* s = services::Services::Of(world());
    s->analytics().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.5}});
    s->attribution().LogAdRevenue({"NetworkA", services::MediationNetwork::AppLovinMax, "USD", 0.5}, {{"ad_unit", "u"}});
  }
  // Goes through the bridge as Java code would: build an Intent with the ACTION_SENDTO action,
  // fetch the current activity, then call startActivity on it. The std::get throws if
  // currentActivity holds something other than an object, so the scenario's intent check rests on
  // the activity being there.
  void Mail() {
    auto& a = services::Services::Of(world())->android();
    auto intent = a.New("android.content.Intent", {a.GetStatic("android.content.Intent", "ACTION_SENDTO")});
    auto activity = a.GetStatic(services::AndroidBridge::kPlayerActivityClass, "currentActivity");
    a.Call(std::get<std::shared_ptr<services::JavaObject>>(activity), "startActivity", {intent});
  }

  // The strings are what scenario text uses after "ServiceProbe.", so a renamed field or operation
  // has to be renamed in the JSON below as well.
  static void Register(TypeBuilder<ServiceProbe>& t) {
    t.Field("fetched", &ServiceProbe::fetched)
        .Field("origin", &ServiceProbe::origin)
        .Field("interstitialReady", &ServiceProbe::interstitialReady)
        .Field("hidden", &ServiceProbe::hidden)
        .Op<&ServiceProbe::Fetch>("Fetch")
        .Op<&ServiceProbe::LoadInterstitial>("LoadInterstitial")
        .Op<&ServiceProbe::ShowInterstitial>("ShowInterstitial")
        .Op<&ServiceProbe::Impression>("Impression")
        .Op<&ServiceProbe::Mail>("Mail");
  }
};
PLATFORM_REGISTER_COMPONENT(ServiceProbe);

// Runs after the base constructor has made the temporary folder, so each test starts with its own
// project, config and Play scene. A test may write over any of them before it calls Run.
class PluginStepsTest : public ScenarioFixture {
 protected:
  PluginStepsTest() {
    // Without the recursive option this copies the files directly inside config and leaves out any
    // subfolders.
    std::filesystem::copy(DefaultAssetsDir() + "/config", dir() / "config");
    Write("project.json", R"({"buildList": ["Play"]})");
    // The button's {"ref": "label"} goes by id, so pressing Go hides the object named Hint, not
    // the one named Label. Radio plays its clip on awake, which gives the audio checks one sound
    // without any step asking for it.
    Write("scenes/Play.json", R"({"assets": [{"kind": "AudioClip", "name": "meow", "length": 0.5}],
      "objects": [
        {"name": "Probe", "components": [{"type": "ServiceProbe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "1 / 3"}}]},
          {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"fillAmount": 0.25}}]},
          {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [[{"ref": "label"}, "SetActive", false]]}}]},
          {"id": "label", "name": "Hint", "components": [{"type": "RectTransform"}]}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": {"asset": "meow"}, "playOnAwake": true}}]}]})");
  }
};

// One scenario takes the probe through a cached configuration, an interstitial that gets no fill
// and then one that does, and the recorded events, revenue and intent. Counts run from the last
// mark: ad_impression is 1 after "paid" and 0 after "later", though the event was logged only
// once.
TEST_F(PluginStepsTest, ServiceKeysDriveTheSimulationsAndReadTheRecorders) {
  // The wait of 0.5 s outlasts loadSeconds of 0.1, so "not ready" means no fill rather than a load
  // still going on. The later ads step changes the fill in mid-run, and a new load is asked for
  // because the first has already failed. The swapped params list must not match: the order of an
  // event's parameters counts.
  int code = Run(R"({
    "scene": "Play",
    "remoteConfig": {"origin": "cached", "keys": {"InGameAd": true}},
    "ads": {"max": {"initSeconds": 0, "interstitial": {"fill": "never", "loadSeconds": 0.1}}},
    "steps": [
      {"frames": 1},
      {"call": "ServiceProbe.Fetch"},
      {"until": {"value": "ServiceProbe.fetched", "is": true}, "timeout": 5},
      {"expect": {"value": "ServiceProbe.origin", "is": "cached"}},
      {"call": "ServiceProbe.LoadInterstitial"},
      {"wait": 0.5},
      {"expect": {"value": "ServiceProbe.interstitialReady", "is": false}},
      {"ads": {"max": {"interstitial": {"fill": "always", "outcome": "complete", "showSeconds": 1}}}},
      {"call": "ServiceProbe.LoadInterstitial"},
      {"until": {"value": "ServiceProbe.interstitialReady", "is": true}, "timeout": 2},
      {"call": "ServiceProbe.ShowInterstitial"},
      {"until": {"value": "ServiceProbe.hidden", "is": 1}, "timeout": 3},
      {"mark": "paid"},
      {"call": "ServiceProbe.Impression"},
      {"expect": {"event": "ad_impression", "params": [["ad_platform", "AppLovin"], ["value", 0.5]], "count": 1}},
      {"expect": {"not": {"event": "ad_impression", "params": [["value", 0.5], ["ad_platform", "AppLovin"]]}}},
      {"expect": {"revenue": {"network": "NetworkA", "currency": "USD"}, "count": 1}},
      {"expect": {"revenue": {"mediation": "AppLovin MAX", "revenue": 0.5}, "count": 1}},
      {"expect": {"not": {"revenue": {"revenue": 0.7}}}},
      {"call": "ServiceProbe.Mail"},
      {"expect": {"intent": {"action": "android.intent.action.SENDTO"}, "count": 1}},
      {"mark": "later"},
      {"expect": {"event": "ad_impression", "count": 0}}
    ]})");
  EXPECT_EQ(code, 0) << output;
}

// Hint is checked before and after the press, so the test fails if it was hidden from the start.
// The clip counts once from the scene's start and not at all after the mark "quiet".
TEST_F(PluginStepsTest, UiAndAudioKeysPressButtonsAndReadTextsFillsAndSounds) {
  int code = Run(R"({
    "scene": "Play",
    "steps": [
      {"frames": 2},
      {"expect": {"text": "path:Canvas/Label", "is": "1 / 3"}},
      {"expect": {"fill": "path:Canvas/Bar", "near": 0.25, "tol": 0.001}},
      {"expect": {"active": "path:Canvas/Hint", "is": true}},
      {"press": "path:Canvas/Go"},
      {"expect": {"active": "path:Canvas/Hint", "is": false}},
      {"expect": {"played": "meow", "count": 1}},
      {"mark": "quiet"},
      {"expect": {"played": "meow", "count": 0}}
    ]})");
  EXPECT_EQ(code, 0) << output;
}

TEST_F(PluginStepsTest, AnimStateReadsTheStateOfAnObjectsAnimator) {
  // Replaces the fixture's Play scene; project.json still names it, so nothing else has to change.
  // No state is marked as the first one, and the check expects the first listed, Shut.
  Write("scenes/Play.json", R"({"assets": [{"kind": "AnimatorController", "name": "Door",
      "states": [{"name": "Shut"}, {"name": "Open"}]}],
    "objects": [{"name": "Door", "components": [{"type": "Animator", "fields": {"controller": {"asset": "Door"}}}]},
                {"name": "Wall"}]})");
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [{"frames": 1},
      {"expect": {"animState": "path:Door", "is": "Shut"}},
      {"expect": {"not": {"animState": "path:Door", "is": "Open"}}}]})"), 0) << output;
  // Code 1 is a check that failed while running, unlike the 2 for a scenario that is malformed.
  // Wall has no Animator, so the message must say so rather than report a wrong state.
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [{"expect": {"animState": "path:Wall", "is": "Shut"}}]})"), 1);
  EXPECT_NE(output.find("path:Wall has no animator"), std::string::npos) << output;
}

// Each Run here must give 2, the code for a scenario refused as malformed, and the message must
// lead the writer to the bad key.
TEST_F(PluginStepsTest, MalformedServiceKeysNameTheirPath) {
  EXPECT_EQ(Run(R"({"scene": "Play", "ads": {"max": {"rewarded": {"fill": "sometimes"}}}, "steps": []})"), 2);
  EXPECT_NE(output.find("ads"), std::string::npos) << output;
  // The one pair, ["a"], has a name but no value, so the path ends in its index, params[0].
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [{"expect": {"event": "x", "params": [["a"]]}}]})"), 2);
  EXPECT_NE(output.find("steps[0].expect.params[0]"), std::string::npos) << output;
  // A revenue that is not a number is refused, not skipped (the check would hold on any report).
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [{"expect": {"revenue": {"revenue": "0.5"}}}]})"), 2);
  EXPECT_NE(output.find("steps[0].expect.revenue.revenue: expected a number"), std::string::npos) << output;
  // The store's answers are named as the store names them.
  EXPECT_EQ(Run(R"({"scene": "Play", "store": {"update": "Maybe"}, "steps": []})"), 2);
  // The message lists the accepted names, so a change to that list or its order has to be made
  // here too.
  EXPECT_NE(output.find("store.update: expected one of \"Unknown\", \"NoUpdate\", \"UpdateAvailable\", \"InProgress\""),
            std::string::npos) << output;
  // The plain string at index 0 is accepted. The array at index 1 has one element where a pair is
  // needed, so the error names downloadReports[1].
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [{"store": {"downloadReports": ["Downloading", ["UpdateFailed"]]}}]})"), 2);
  EXPECT_NE(output.find("steps[0].store.downloadReports[1]: expected [error, status]"), std::string::npos) << output;
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [{"store": {"reviewLaunchError": "Oops"}}]})"), 2);
  // Only the start of the list is compared, so names after "NoError" may change freely.
  EXPECT_NE(output.find("steps[0].store.reviewLaunchError: expected one of \"NoError\""), std::string::npos) << output;
  // An empty object would compare nothing and so hold for any run, which is why it is refused.
  EXPECT_EQ(Run(R"({"scene": "Play", "steps": [{"expect": {"storeCalls": {}}}]})"), 2);
  EXPECT_NE(output.find("steps[0].expect.storeCalls: name at least one count"), std::string::npos) << output;
}

}  // namespace
}  // namespace host
