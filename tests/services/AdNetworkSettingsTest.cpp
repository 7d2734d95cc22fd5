/*
 * Checks how ad network settings, ad unit ids and the services folder are read from JSON, and what
 * running services then do with them. Literal documents go through ApplyAdNetworkJson or
 * ParseAdUnits, and the tests look at both the resulting object and the error text, which names
 * the file and the JSON path. A refused document must leave its target as it was, so the tests put
 * known values in first and read them back. Tests of behaviour build a Harness from quick options
 * and then ask for fill decisions or load ads through it. The last suite loads whole folders,
 * among them copies of the shipped one with a single file spoiled.
 */
#include <filesystem>
#include <fstream>

#include "ServicesTestSupport.h"
#include "services/Json.h"

namespace servicestest {
namespace {

using namespace services;

// Tests that use this read the real shipped files, so an edit to a file under assets/config can
// make them fail.
std::string Asset(const char* name) { return std::string(CATGAME_SOURCE_DIR) + "/assets/config/" + name; }

TEST(AdNetworkSettings, TheShippedSettingsFillQuicklyAndComplete) {
  AdNetworkSettings settings;
  std::string error;
  ASSERT_TRUE(LoadAdNetworkSettings(Asset("ad-networks.json"), settings, error)) << error;
  for (AdNetworkId network : {AdNetworkId::Max, AdNetworkId::AdMob})
    for (const auto& format : AdFormatKeys()) {
      // Skipped before the lookup, because the next check would otherwise stop the test on a
      // format this network does not have.
      if (network == AdNetworkId::Max && format == "appOpen2") continue;  // MAX has one app-open unit
      // Fatal on purpose: Format is called for this key on the next line, so a missing entry has
      // to end the test here.
      ASSERT_TRUE(settings.Of(network).formats.count(format)) << AdNetworkName(network) << " " << format;
      const UnitSettings& u = settings.Of(network).Format(format);
      EXPECT_EQ(u.fill.kind, FillRule::Kind::Always) << format;
      EXPECT_LE(u.loadSeconds, 1.0) << format;
      EXPECT_EQ(u.outcome, ShowOutcome::Complete) << format;
    }
  // The size is asserted first because the next two lines index element 0.
  ASSERT_EQ(settings.admob.adapters.size(), 1u);
  EXPECT_NE(settings.admob.adapters[0].first.find("MobileAds"), std::string::npos);
  EXPECT_TRUE(settings.admob.adapters[0].second);
}

TEST(AdNetworkSettings, TheScenarioShapeIsRead) {
  AdNetworkSettings settings;
  std::string error;
  // The document uses two spellings of a fill rule: a word for the rewarded unit and a list of
  // booleans for the interstitial. It also mixes fields of a network, such as initSeconds and
  // adapters, with blocks named after formats.
  ASSERT_TRUE(ApplyAdNetworkJson(nlohmann::json::parse(R"({
    "max":   {"initSeconds": 0.5,
              "rewarded": {"fill": "always", "loadSeconds": 0.2, "outcome": "complete", "showSeconds": 5,
                           "revenue": 0.012, "network": "NetworkA"}},
    "admob": {"initSeconds": 0.5, "adapters": [["MobileAdsAdapter", true], ["OtherAdapter", false]],
              "interstitial": {"fill": [false, true], "loadError": {"code": 3, "message": "No fill."}}}
  })"),
                                 "scenario.json", settings, error))
      << error;
  EXPECT_DOUBLE_EQ(settings.max.Format("rewarded").revenue, 0.012);
  EXPECT_DOUBLE_EQ(settings.max.Format("rewarded").showSeconds, 5);
  const UnitSettings& inter = settings.admob.Format("interstitial");
  // A list turns into a Sequence that keeps its entries in the order written, here a miss followed
  // by a fill.
  EXPECT_EQ(inter.fill.kind, FillRule::Kind::Sequence);
  EXPECT_EQ(inter.fill.sequence, (std::vector<bool>{false, true}));
  EXPECT_EQ(inter.loadError.code, 3);
  EXPECT_EQ(inter.loadError.message, "No fill.");
  EXPECT_EQ(settings.admob.adapters,
            (std::vector<std::pair<std::string, bool>>{{"MobileAdsAdapter", true}, {"OtherAdapter", false}}));
}

// A step changes only what it names.
TEST(AdNetworkSettings, AStepChangesOnlyWhatItNames) {
  // The show time of 1 and the start time of 0.2 expected below are the values QuickSettings puts
  // in, so changing that helper means changing them here too.
  AdNetworkSettings settings = QuickSettings();
  std::string error;
  ASSERT_TRUE(ApplyAdNetworkJson(nlohmann::json::parse(R"({"max": {"rewarded": {"fill": "never"}}})"), "step", settings,
                                 error));
  // The step must reach one field and no further. The checks after this one look at a neighbouring
  // field of the same format, then another format of the same network, then a field of the network
  // itself.
  EXPECT_EQ(settings.max.Format("rewarded").fill.kind, FillRule::Kind::Never);
  EXPECT_DOUBLE_EQ(settings.max.Format("rewarded").showSeconds, 1) << "kept from before";
  EXPECT_EQ(settings.max.Format("interstitial").fill.kind, FillRule::Kind::Always);
  EXPECT_DOUBLE_EQ(settings.max.initSeconds, 0.2);
}

TEST(AdNetworkSettings, BadSettingsNameTheirPathAndChangeNothing) {
  struct Case {
    const char* json;
    // Compared as the beginning of the message, so a row may leave out how the message goes on.
    const char* error;
  };
  // Each row breaks one rule in an otherwise readable document. List entries appear in the path by
  // their index from 0: in [true, "yes"] the second entry is the wrong one, so the path ends in
  // /fill/1.
  const Case cases[] = {
      {R"({"applovin": {}})", "s.json: /applovin: unknown network"},
      {R"({"max": {"rewarde": {}}})", "s.json: /max/rewarde: unknown key"},
      {R"({"max": {"rewarded": {"fill": "sometimes"}}})", "s.json: /max/rewarded/fill: expected \"always\""},
      {R"({"max": {"rewarded": {"fill": 1.5}}})", "s.json: /max/rewarded/fill: expected a number from 0 to 1"},
      {R"({"max": {"rewarded": {"fill": [true, "yes"]}}})", "s.json: /max/rewarded/fill/1: expected true or false"},
      {R"({"max": {"rewarded": {"outcome": "skip"}}})", "s.json: /max/rewarded/outcome: expected \"complete\""},
      {R"({"max": {"rewarded": {"loadSeconds": -1}}})", "s.json: /max/rewarded/loadSeconds: expected a number from 0"},
      {R"({"max": {"rewarded": {"loadError": "Nofill"}}})",
       "s.json: /max/rewarded/loadError: unknown MAX error code \"Nofill\""},
      {R"({"admob": {"adapters": [["MobileAdsAdapter"]]}})", "s.json: /admob/adapters/0: expected [name, ready]"},
      {R"({"admob": {"banner": {"revenue": "a lot"}}})",
       "s.json: /admob/banner/revenue: expected a number, found a text"},
  };
  for (const Case& c : cases) {
    AdNetworkSettings settings = QuickSettings();
    // A marker value. If a refused document were applied in part, or the settings were reset, the
    // 0.5 would be gone when it is read back below.
    settings.max.formats["rewarded"].revenue = 0.5;
    std::string error;
    EXPECT_FALSE(ApplyAdNetworkJson(nlohmann::json::parse(c.json), "s.json", settings, error)) << c.json;
    // rfind with start position 0 can match at the very beginning and nowhere else, so a result of
    // 0 means "starts with".
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_DOUBLE_EQ(settings.max.Format("rewarded").revenue, 0.5) << c.json;
    EXPECT_EQ(settings.max.Format("rewarded").fill.kind, FillRule::Kind::Always) << c.json;
  }
}

TEST(AdNetworkSettings, ASyntaxErrorNamesTheFileLineAndColumn) {
  nlohmann::json doc;
  std::string error;
  EXPECT_FALSE(ParseJson("{\n  // a comment is fine\n  \"max\": {,}\n}", "ad-networks.json", doc, error));
  EXPECT_EQ(error.rfind("ad-networks.json:3:11: malformed JSON", 0), 0u) << error;
}

// A new fill rule starts from its first load; other formats keep their place in their sequence.
TEST(AdNetworkSettings, ChangingAFillRuleRestartsItsSequence) {
  Harness h(QuickOptions());
  AdNetworks& networks = h.services.adNetworks();
  std::string error;
  ASSERT_TRUE(networks.Apply(nlohmann::json::parse(R"({"max": {"rewarded": {"fill": [true, false]},
                                                               "interstitial": {"fill": [true, false]}}})"),
                             "step", error));
  // Each DecideFill call uses up one entry of its format's sequence. After these two calls both
  // formats have spent their first true and would answer false next.
  EXPECT_TRUE(networks.DecideFill(AdNetworkId::Max, "rewarded"));
  EXPECT_TRUE(networks.DecideFill(AdNetworkId::Max, "interstitial"));
  ASSERT_TRUE(
      networks.Apply(nlohmann::json::parse(R"({"max": {"rewarded": {"fill": [true, true, false]}}})"), "step", error));
  // The new list is read from its start: true, true, false. Had the old position been kept, the
  // second of these calls would already have reached the false.
  EXPECT_TRUE(networks.DecideFill(AdNetworkId::Max, "rewarded"));
  EXPECT_TRUE(networks.DecideFill(AdNetworkId::Max, "rewarded"));
  EXPECT_FALSE(networks.DecideFill(AdNetworkId::Max, "rewarded"));
  // This format was not named in the second step, so it goes on with its second entry, false. A
  // restart would have answered true.
  EXPECT_FALSE(networks.DecideFill(AdNetworkId::Max, "interstitial"));
}

TEST(AdUnits, TheShippedIdsAreReadAndTheKeyStaysMasked) {
  AdUnits units;
  std::string error;
  ASSERT_TRUE(LoadAdUnits(Asset("ads.json"), units, error)) << error;
  EXPECT_FALSE(units.max.sdkKey.empty());
  // The mask is a fixed text that carries no part of the key.
  EXPECT_EQ(units.max.sdkKey.Masked(), "(hidden)");
  for (const std::string* id :
       {&units.max.banner, &units.max.banner2, &units.max.mrec, &units.max.interstitial, &units.max.rewarded,
        &units.max.appOpen, &units.admob.banner, &units.admob.banner2, &units.admob.mrec, &units.admob.interstitial,
        &units.admob.rewarded, &units.admob.appOpen, &units.admob.appOpen2})
    EXPECT_FALSE(id->empty());
}

TEST(AdUnits, AnErrorNeverShowsTheKey) {
  AdUnits units;
  std::string error;
  // The key itself is well formed here and the error lies in its neighbour, so the test shows both
  // that the message leaves the key out and that a good field beside a bad one is dropped.
  EXPECT_FALSE(ParseAdUnits(nlohmann::json::parse(R"({"max": {"sdkKey": "sk-visible", "banner": 7}})"), "ads.json",
                            units, error));
  // The whole message is compared, not just its beginning, so anything added to it would fail the
  // test.
  EXPECT_EQ(error, "ads.json: /max/banner: expected a text, found a number");
  EXPECT_TRUE(units.max.sdkKey.empty()) << "nothing is taken from a bad file";
}

// With the configured ids, the second units answer with their own settings.
TEST(AdUnits, SecondUnitsAnswerWithTheirOwnSettings) {
  ServicesOptions options = QuickOptions();
  std::string error;
  ASSERT_TRUE(LoadAdUnits(Asset("ads.json"), options.units, error)) << error;
  // Changed before the Harness is built, since the Harness is given the options in its
  // constructor. The first app-open unit keeps its quick fill, so the two units must answer
  // differently.
  options.ads.admob.formats["appOpen2"].fill.kind = FillRule::Kind::Never;
  Harness h(options);
  std::vector<std::string> answers;
  // Guards answers, which the load callbacks write and the test reads.
  std::mutex m;
  // The callback copies unit, because the strings in this list end with the loop, while the
  // answers are awaited in the run after it.
  for (const std::string& unit : {options.units.admob.appOpen, options.units.admob.appOpen2})
    h.services.admob().LoadAppOpenAd(unit, AdRequest{}, [&, unit](std::shared_ptr<AppOpenAd> ad, const AdError*) {
      std::lock_guard lock(m);
      answers.push_back(unit + (ad ? ":ad" : ":none"));
    });
  h.Run(0.3);
  std::lock_guard lock(m);
  // The order counts as well: the answers are expected in the order the loads were asked for.
  EXPECT_EQ(answers,
            (std::vector<std::string>{options.units.admob.appOpen + ":ad", options.units.admob.appOpen2 + ":none"}));
}

}  // namespace
}  // namespace servicestest

namespace servicestest {
namespace {

TEST(ServicesConfig, TheShippedFolderConfiguresARun) {
  services::ServicesOptions options;
  std::string error;
  std::string dir = std::string(CATGAME_SOURCE_DIR) + "/assets/config";
  ASSERT_TRUE(services::LoadServicesConfig(dir, options, error)) << error;
  // Loading the folder also points the remote configuration at the document inside that same
  // folder.
  EXPECT_EQ(options.remoteConfig.source, dir + "/remote-config.json");
  EXPECT_FALSE(options.units.max.sdkKey.empty());

  services::ServicesOptions untouched;
  EXPECT_FALSE(services::LoadServicesConfig(dir + "/missing", untouched, error));
  // With the whole folder missing, the error is about ad-networks.json, and the full text is
  // compared.
  EXPECT_EQ(error, dir + "/missing/ad-networks.json: no such file");
  EXPECT_EQ(untouched.remoteConfig.source, services::RemoteConfigOptions{}.source);
}

// A copy of the shipped folder with one file spoiled: the error names the file, the place and the
// reason, and the options keep what they held.
TEST(ServicesConfig, ABadFileIsRefusedWithItsPlaceAndTheOptionsAreKept) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(CATGAME_SOURCE_DIR) / "assets/config";
  // The process id keeps test processes running at the same time out of each other's copy.
  const fs::path dir = fs::temp_directory_path() / ("catgame-servicesconfig-" + std::to_string(::getpid()));
  struct Case {
    const char* file;
    std::string text;  // "" makes a folder of that name
    std::string error;
  };
  // Numbers such as 1e400 and 1e309 are valid JSON but too large for a double, which ends near
  // 1.8e308. The place given is where the number starts: in the first row columns 1 to 19 hold the
  // braces, the keys and the space, so 1e400 begins at column 20.
  const Case cases[] = {
      {"ads.json", R"({"max": {"banner": 1e400}})", "ads.json:1:20: /max/banner: number out of range: 1e400"},
      {"ad-networks.json", "{\n \"max\": {\"rewarded\": {\"loadSeconds\": -1e999}}}",
       "ad-networks.json:2:38: /max/rewarded/loadSeconds: number out of range: -1e999"},
      {"ad-networks.json", R"({"max": {"rewarded": {"revenue": 1e309}}})", "/max/rewarded/revenue: number out of range"},
      {"ads.json", "{\"max\": " + std::string(600, '[') + std::string(600, ']') + "}", "ads.json:1:"},
      {"ads.json", "", "ads.json: is a folder, not a file"},
      {"ad-networks.json", "", "ad-networks.json: is a folder, not a file"},
  };
  for (const Case& c : cases) {
    // The copy left by the previous row has a spoiled file, or a folder in its place, so each row
    // starts from nothing.
    fs::remove_all(dir);
    fs::copy(shipped, dir, fs::copy_options::recursive);
    // The good file has to go first, since a folder cannot be created at a path where a file
    // exists.
    fs::remove(dir / c.file);
    if (c.text.empty())
      fs::create_directories(dir / c.file);
    else
      std::ofstream(dir / c.file) << c.text;
    services::ServicesOptions options;
    options.remoteConfig.source = "kept";
    std::string error;
    EXPECT_FALSE(services::LoadServicesConfig(dir.string(), options, error)) << c.file;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The fragment above may sit anywhere in the message, but the message must open with the full
    // path of the spoiled file.
    EXPECT_EQ(error.rfind((dir / c.file).string(), 0), 0u) << error;
    EXPECT_EQ(options.remoteConfig.source, "kept");
  }
  // Reached even when a row fails, because the checks in the loop are all EXPECT and let the test
  // go on.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace servicestest
