/*
 * Logs one ad revenue report through the services and checks it twice: first in the recorder's
 * memory, then as the line of JSON left in the attribution file. The Harness lives in an inner
 * block, so the file is read only once the services are gone.
 */
#include <filesystem>

#include "ServicesTestSupport.h"
#include "services/Json.h"

namespace servicestest {
namespace {

using namespace services;

TEST(Attribution, AdRevenueKeepsItsFieldsAndExtrasInOrder) {
  std::string path = (std::filesystem::temp_directory_path() / "catgame-attribution-test.jsonl").string();
  std::filesystem::remove(path);
  {
    ServicesOptions options;
    options.attributionFile = path;
    Harness h(options);
    AdRevenueData data;
    data.monetisationNetwork = "NetworkA";
    data.mediationNetwork = MediationNetwork::AppLovinMax;
    data.revenue = 0.012;
    data.currency = "USD";
    h.services.attribution().LogAdRevenue(data, {{"ad_unit", "max-rewarded"}, {"ad_type", "Rewarded"}});

    auto reports = h.services.attributionRecorder().Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].data.monetisationNetwork, "NetworkA");
    EXPECT_EQ(reports[0].data.mediationNetwork, MediationNetwork::AppLovinMax);
    EXPECT_DOUBLE_EQ(reports[0].data.revenue, 0.012);
    // The extras are not in alphabetical order, so storage sorted by key would fail here and in
    // the file.
    EXPECT_EQ(reports[0].extras,
              (std::vector<std::pair<std::string, std::string>>{{"ad_unit", "max-rewarded"}, {"ad_type", "Rewarded"}}));
    // One report is held, so nothing comes after the first.
    EXPECT_TRUE(h.services.attributionRecorder().ReportsSince(1).empty());
  }
  std::string text;
  ASSERT_TRUE(ReadTextFile(path, text));
  EXPECT_EQ(
      text,
      R"({"currency":"USD","mediation":"AppLovin MAX","network":"NetworkA","params":[["ad_unit","max-rewarded"],["ad_type","Rewarded"]],"revenue":0.012})"
      "\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace servicestest
