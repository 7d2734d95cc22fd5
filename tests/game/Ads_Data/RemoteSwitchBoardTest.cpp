// The remote switch board — defaults before the fetch, values after it for the three
// origins, missing keys, the hand-over of the five network-choice switches before the start call,
// the cloud core's failure, a board without a manager, and one fetch per board.

#include "AdsTestWorld.h"

#include <set>

using namespace adstest;
using RCS = RemoteConfigurationSetting;

namespace {

// Each value differs from what ExpectDefaults wants: true against false, 12.5 and 90 against 60,
// and filled links against empty ones. A field left out of the copy therefore fails its
// expectation instead of passing by luck.
nlohmann::json EveryKeyOn() {
  nlohmann::json keys = nlohmann::json::object();
  for (const auto& k : RCS::kBoolKeys) keys[k.key] = true;
  keys["Firstad"] = 12.5;
  keys["InGameAdInterval"] = 90;
  keys["moreGames"] = "https://example.com/more";
  keys["privacyPolicy"] = "https://example.com/privacy";
  // No field of the board is checked for this key; its value is seen in the log line "Fetched
  // value for 'someKey': fetched".
  keys["someKey"] = "fetched";
  return keys;
}

// The table pairs a key's name with a pointer to a member, so b.*k.field reads the switch that
// belongs to the key, and a switch added to the table is covered here without further work. The
// two intervals start at 60, which is not what a missing key gives after a fetch.
void ExpectDefaults(const RCS& b) {
  for (const auto& k : RCS::kBoolKeys) EXPECT_FALSE(b.*k.field) << k.key;
  EXPECT_FLOAT_EQ(b.Firstad, 60);
  EXPECT_FLOAT_EQ(b.InGameAdInterval, 60);
  EXPECT_EQ(b.moreGames, "");
  EXPECT_EQ(b.privacyPolicy, "");
}

}  // namespace

TEST(RemoteSwitchBoard, TheKeyTableHas39DistinctSwitchesInOrder) {
  // The set drops repeated names, so a key entered twice would leave it smaller than the table.
  std::set<std::string> names;
  for (const auto& k : RCS::kBoolKeys) names.insert(k.key);
  EXPECT_EQ(names.size(), 39u);
  EXPECT_STREQ(RCS::kBoolKeys[0].key, "AdmobBanner");
  // Index 38 is the last of 39 entries. With the check of index 0 it pins both ends of the table's
  // order.
  EXPECT_STREQ(RCS::kBoolKeys[38].key, "AdmobGenericIntertital");
  // Every field is reachable by its key's name on the scene object.
  const platform::TypeInfo* type = platform::TypeRegistry::Global().Find("RemoteConfigurationSetting");
  // An ASSERT, because the lines below go through this pointer.
  ASSERT_NE(type, nullptr);
  for (const auto& k : RCS::kBoolKeys) EXPECT_NE(type->FindField(k.key), nullptr) << k.key;
  for (const char* f : {"Firstad", "InGameAdInterval", "moreGames", "privacyPolicy", "adsManager"})
    EXPECT_NE(type->FindField(f), nullptr) << f;
  // One field is sampled for each of five group headings, so a field that slips under another
  // heading in the declaration is noticed here.
  EXPECT_EQ(type->FindField("AdmobBanner")->group, "Admob Ads Setting");
  EXPECT_EQ(type->FindField("InGameAppOpen2")->group, "Ad Unit Setting");
  EXPECT_EQ(type->FindField("InterAdmobCloseAppOpen")->group, "Inter Close AppOpen Setting");
  EXPECT_EQ(type->FindField("AdmobIntertitalFifth")->group, "Panels Ads Setting");
  EXPECT_EQ(type->FindField("AdmobGenericIntertital")->group, "Extra Setting");
}

TEST(RemoteSwitchBoard, BeforeTheFetchCompletesItHoldsItsDefaults) {
  AdsWorldOptions o;
  o.fetchNever = true;
  // The keys are served as switched on although the fetch does not finish, so a value that reached
  // the board too early would break ExpectDefaults.
  o.remoteKeys = EveryKeyOn();
  AdsTestWorld w(o);
  ExpectDefaults(*w.board);
  w.Step(5);
  ExpectDefaults(*w.board);
  EXPECT_FALSE(w.board->Fetched());
  EXPECT_FALSE(w.max().IsInitialized()) << "a fetch that never completes starts no ad network";
  EXPECT_FALSE(w.log.Contains("Initial Max AppLovin"));
}

TEST(RemoteSwitchBoard, InstanceIsSetWhenItStartsBeforeItsFirstWait) {
  AdsWorldOptions o;
  // The fetch is held back for good, so an instance found after one frame cannot have been set by
  // the fetch's completion.
  o.fetchNever = true;
  AdsTestWorld w(o);
  EXPECT_FALSE(RCS::instance);
  w.Frame();
  EXPECT_EQ(RCS::instance.get(), w.board);
  auto* later = w.world.CreateObject("Board 2")->AddComponent<RCS>();
  w.Frame();
  EXPECT_EQ(RCS::instance.get(), later) << "the last board to start wins";
}

// The line is both the log text a case expects and, through operator<<, the text printed for the
// case when it fails.
struct OriginCase {
  services::ConfigOrigin origin;
  const char* line;
};
std::ostream& operator<<(std::ostream& os, const OriginCase& c) { return os << c.line; }

class RemoteSwitchBoardOrigins : public ::testing::TestWithParam<OriginCase> {};

TEST_P(RemoteSwitchBoardOrigins, CopiesEveryKeyWhateverTheOrigin) {
  const OriginCase c = GetParam();
  AdsWorldOptions o;
  o.origin = c.origin;
  o.remoteKeys = EveryKeyOn();
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_TRUE(w.board->Fetched());
  EXPECT_TRUE(w.log.Contains(c.line));
  // The lines of the other two origins must be absent. Wrapping one side in std::string makes this
  // a comparison of text; two plain char pointers would be compared by address.
  for (const char* other :
       {"Using remote configuration values.", "Using cached configuration values.", "Using default configuration values."})
    if (std::string(other) != c.line) {
      EXPECT_FALSE(w.log.Contains(other));
    }
  for (const auto& k : RCS::kBoolKeys) EXPECT_TRUE(w.board->*k.field) << k.key;
  // A value with a fraction also shows that the interval is not cut to a whole number on its way
  // to the field.
  EXPECT_FLOAT_EQ(w.board->Firstad, 12.5f);
  EXPECT_FLOAT_EQ(w.board->InGameAdInterval, 90);
  EXPECT_EQ(w.board->moreGames, "https://example.com/more");
  EXPECT_EQ(w.board->privacyPolicy, "https://example.com/privacy");
  // The order matters: the origin is reported first, then the manager is started, and someKey is
  // read after that.
  EXPECT_TRUE(w.log.InOrder({c.line, "Initial Max AppLovin", "Fetched value for 'someKey': fetched"}));
  // The five network choices reached the manager.
  EXPECT_TRUE(w.manager->isAdmobBanner);
  EXPECT_TRUE(w.manager->isAdmobMedium);
  EXPECT_TRUE(w.manager->isAdmobInter);
  EXPECT_TRUE(w.manager->isAdmobRewarded);
  EXPECT_TRUE(w.manager->isAdmobAppOpen);
  EXPECT_TRUE(w.max().IsInitialized());
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteSwitchBoardOrigins,
                         ::testing::Values(OriginCase{services::ConfigOrigin::Remote, "Using remote configuration values."},
                                           OriginCase{services::ConfigOrigin::Cached, "Using cached configuration values."},
                                           OriginCase{services::ConfigOrigin::Default,
                                                      "Using default configuration values."}));

TEST(RemoteSwitchBoard, AConfigurationWithoutKeysReadsFalseZeroAndEmpty) {
  AdsTestWorld w;  // the served configuration has no key at all
  w.Step(2);
  // Without a finished fetch the switches would be false and the links empty anyway, and the
  // checks below would prove little.
  ASSERT_TRUE(w.board->Fetched());
  for (const auto& k : RCS::kBoolKeys) EXPECT_FALSE(w.board->*k.field) << k.key;
  EXPECT_FLOAT_EQ(w.board->Firstad, 0) << "a missing interval reads 0, not 60";
  EXPECT_FLOAT_EQ(w.board->InGameAdInterval, 0);
  EXPECT_EQ(w.board->moreGames, "");
  EXPECT_EQ(w.board->privacyPolicy, "");
  EXPECT_TRUE(w.log.Contains("Fetched value for 'someKey': defaultValue"));
  EXPECT_TRUE(w.max().IsInitialized()) << "the ad networks are still started";
}

TEST(RemoteSwitchBoard, IntervalsHold60OnlyWhenTheConfigurationSays60) {
  AdsWorldOptions o;
  // Both intervals hold 60 before the fetch. Firstad is served as 60 and keeps that value, while
  // InGameAdInterval is not served and drops to 0, so the fetch overwrites the earlier value in
  // both cases.
  o.remoteKeys = {{"Firstad", 60}, {"InGameAd", true}};
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_FLOAT_EQ(w.board->Firstad, 60);
  EXPECT_FLOAT_EQ(w.board->InGameAdInterval, 0);
  EXPECT_TRUE(w.board->InGameAd);
  EXPECT_FALSE(w.board->pauseAd);
}

TEST(RemoteSwitchBoard, AKeyOfTheWrongKindReadsItsDefault) {
  AdsWorldOptions o;
  // A text stands where a switch is read, a text where a number is read, and a number where a text
  // is read. They come out as false, 0 and empty, the same as missing keys; Firstad does not fall
  // back to its earlier 60.
  o.remoteKeys = {{"AdInter", "yes"}, {"Firstad", "soon"}, {"moreGames", 3}};
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_FALSE(w.board->AdInter);
  EXPECT_FLOAT_EQ(w.board->Firstad, 0);
  EXPECT_EQ(w.board->moreGames, "");
}

TEST(RemoteSwitchBoard, TheFiveSwitchesReachTheManagerBeforeInitializeMaxlovinRuns) {
  AdsWorldOptions o;
  // The values alternate, so two switches handed to each other's neighbour would be caught.
  o.remoteKeys = {{"AdmobBanner", true}, {"AdmobMediumBanner", false}, {"AdmobIntertital", true},
                  {"AdmobRewarded", false}, {"AdmobAppOpen", true}};
  AdsTestWorld w(o);
  // Snapshot the manager's choices at the moment the start call writes its first line.
  struct Snapshot {
    bool taken = false;
    // These start as the opposite of what the test expects, so a choice that was not copied into
    // the snapshot fails.
    bool banner = false, medium = true, inter = false, rewarded = true, appOpen = false;
  } snap;
  Ads_Manager* m = w.manager;
  // The sink runs while the line is being logged, which is the moment of interest; looking after
  // the step would not tell whether the values came before or after the start call. It holds a
  // reference to the local snapshot, so it must be removed before that goes out of scope.
  const int sink = platform::Log::AddSink([&snap, m](const platform::LogLine& line) {
    if (line.text != "Initial Max AppLovin" || snap.taken) return;
    snap = {true, m->isAdmobBanner, m->isAdmobMedium, m->isAdmobInter, m->isAdmobRewarded, m->isAdmobAppOpen};
  });
  w.Step(2);
  platform::Log::RemoveSink(sink);
  ASSERT_TRUE(snap.taken);
  EXPECT_TRUE(snap.banner);
  EXPECT_FALSE(snap.medium);
  EXPECT_TRUE(snap.inter);
  EXPECT_FALSE(snap.rewarded);
  EXPECT_TRUE(snap.appOpen);
  // So the first set-up and the first loads already follow them: AdMob preloads the interstitial,
  // not the rewarded video; MAX sets up no app-open ad.
  EXPECT_EQ(w.admob().LoadRequests("admob-interstitial"), 1);
  EXPECT_EQ(w.admob().LoadRequests("admob-rewarded"), 0);
  EXPECT_FALSE(w.log.Contains("Initial AppOpen AppLovin"));
}

TEST(RemoteSwitchBoard, ACoreFailureIsLoggedAsAnErrorAndTheFetchStillRuns) {
  AdsWorldOptions o;
  o.coreFails = true;
  o.remoteKeys = {{"AdInter", true}};
  AdsTestWorld w(o);
  w.Step(2);
  bool errorLine = false;
  // rfind with position 0 tests whether the text begins with the prefix. The reason that follows
  // it is left open.
  for (const auto& line : w.log.Lines())
    if (line.level == platform::LogLevel::Error && line.text.rfind("Cloud services initialization failed: ", 0) == 0)
      errorLine = true;
  EXPECT_TRUE(errorLine);
  EXPECT_FALSE(w.log.Contains("Cloud services initialized."));
  EXPECT_TRUE(w.board->Fetched());
  EXPECT_TRUE(w.board->AdInter);
  EXPECT_TRUE(w.max().IsInitialized());
}

TEST(RemoteSwitchBoard, TheCoreSuccessIsLogged) {
  AdsTestWorld w;
  w.Step(2);
  EXPECT_TRUE(w.log.InOrder({"Cloud services initialized.", "Using remote configuration values."}));
}

TEST(RemoteSwitchBoard, WithoutALinkedManagerNothingIsHandedOverOrStarted) {
  AdsWorldOptions o;
  // The manager still exists in the world; it is the board's link to it that is left out. That
  // separates filling the fields, which still happens, from the hand-over and the start.
  o.linkBoard = false;
  o.remoteKeys = {{"AdmobIntertital", true}, {"AdInter", true}};
  AdsTestWorld w(o);
  w.Step(2);
  EXPECT_TRUE(w.board->Fetched());
  EXPECT_TRUE(w.board->AdmobIntertital) << "the fields are filled";
  EXPECT_FALSE(w.manager->isAdmobInter) << "nothing is handed over";
  EXPECT_FALSE(w.log.Contains("Initial Max AppLovin"));
  EXPECT_FALSE(w.max().IsInitialized());
  EXPECT_FALSE(w.log.ContainsPrefix("Fetched value for 'someKey': "));
}

TEST(RemoteSwitchBoard, FetchesOnceWithEmptyAttributes) {
  AdsTestWorld w;
  // Ten seconds is far more than the two that suffice for a fetch elsewhere, so a repeated fetch
  // would have time to show.
  w.Step(10);
  EXPECT_EQ(w.svc->simulatedRemoteConfig().Fetches(), 1);
  EXPECT_TRUE(w.svc->simulatedRemoteConfig().lastUserAttributes().values.empty());
  EXPECT_TRUE(w.svc->simulatedRemoteConfig().lastAppAttributes().values.empty());
  EXPECT_EQ(w.log.Count("Using remote configuration values."), 1);
}

TEST(RemoteSwitchBoard, EachBoardHandlesOnlyItsOwnFetch) {
  AdsTestWorld w;
  w.Step(2);
  // The first board has finished by now and stays alive. If it also reacted to the second board's
  // fetch, the origin line would be logged 1 + 2 = 3 times instead of 2.
  auto* second = w.world.CreateObject("Board 2")->AddComponent<RCS>();
  w.Step(2);
  EXPECT_TRUE(second->Fetched());
  EXPECT_EQ(w.svc->simulatedRemoteConfig().Fetches(), 2);
  EXPECT_EQ(w.log.Count("Using remote configuration values."), 2) << "one line per fetch, not per board per fetch";
}

TEST(RemoteSwitchBoard, ADestroyedBoardIgnoresTheFetch) {
  AdsWorldOptions o;
  o.remoteKeys = {{"AdInter", true}};
  AdsTestWorld w(o);
  // One frame is enough for the board to start, so it is destroyed after its start and before the
  // origin line would be logged. The two seconds that follow would otherwise bring the values and
  // start the networks.
  w.Frame();
  w.world.Destroy(w.boardObject);
  w.Step(2);
  EXPECT_FALSE(w.log.Contains("Using remote configuration values."));
  EXPECT_FALSE(w.max().IsInitialized());
}
