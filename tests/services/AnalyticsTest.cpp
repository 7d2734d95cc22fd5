/*
 * Checks that logged analytics events are kept in memory in order and, when a file path is given,
 * written as one JSON object per line. The file tests use a fixed name in the temporary folder,
 * log inside an inner block, and read the file back after that block has destroyed the writer.
 */
#include <filesystem>
#include <sstream>

#include "ServicesTestSupport.h"
#include "services/Json.h"

namespace servicestest {
namespace {

using namespace services;

// Splits at newlines, so the newline ending the last event adds no empty entry.
std::vector<std::string> Lines(const std::string& path) {
  std::string text;
  ReadTextFile(path, text);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Analytics, EventsKeepTheirParametersInOrderAndAreWrittenAsJsonLines) {
  std::string path = (std::filesystem::temp_directory_path() / "catgame-analytics-test.jsonl").string();
  // Removes what an interrupted earlier run may have left, so the comparison sees this run's lines
  // only.
  std::filesystem::remove(path);
  {
    ServicesOptions options;
    options.analyticsFile = path;
    Harness h(options);
    Analytics& analytics = h.services.analytics();
    analytics.LogEvent("Select_Mode_2");
    analytics.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                         {"ad_source", std::string("NetworkA")},
                                         {"value", 0.012},
                                         {"currency", std::string("USD")}});
    AnalyticsRecorder& recorder = h.services.analyticsRecorder();
    ASSERT_EQ(recorder.Size(), 2u);
    // The argument is the number of events to skip: 1 leaves out the first event, and 2, the full
    // size, gives an empty list.
    auto impression = recorder.EventsSince(1);
    ASSERT_EQ(impression.size(), 1u);
    std::vector<std::string> names;
    for (auto& p : impression[0].parameters) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "value", "currency"}));
    EXPECT_DOUBLE_EQ(std::get<double>(impression[0].parameters[2].value), 0.012);
    EXPECT_EQ(recorder.Count("Select_Mode_2"), 1);
    EXPECT_TRUE(recorder.EventsSince(2).empty());
  }
  EXPECT_EQ(
      Lines(path),
      (std::vector<std::string>{
          R"({"event":"Select_Mode_2","params":[]})",
          R"({"event":"ad_impression","params":[["ad_platform","AppLovin"],["ad_source","NetworkA"],["value",0.012],["currency","USD"]]})"}));
  std::filesystem::remove(path);
}

// A name that is not UTF-8 (a byte cut out of a longer text) is still recorded and written.
TEST(Analytics, TextThatIsNotUtf8IsWrittenWithAReplacementCharacter) {
  std::string path = (std::filesystem::temp_directory_path() / "catgame-analytics-utf8-test.jsonl").string();
  std::filesystem::remove(path);
  {
    AnalyticsRecorder recorder(path);
    // Both bytes announce a longer UTF-8 sequence that never follows. Each becomes U+FFFD, the
    // bytes EF BF BD, in the event name as well as in the value.
    recorder.LogEvent("Level_\xc3", {{"name", std::string("caf\xe9")}});
    // Shows that a damaged event does not stop later ones from being written.
    recorder.LogEvent("after");
    EXPECT_EQ(recorder.Size(), 2u);
  }
  EXPECT_EQ(Lines(path), (std::vector<std::string>{"{\"event\":\"Level_\xef\xbf\xbd\",\"params\":[[\"name\",\"caf\xef\xbf\xbd\"]]}",
                                                   R"({"event":"after","params":[]})"}));
  std::filesystem::remove(path);
}

TEST(Analytics, WithoutAFileNothingIsWrittenAndClearEmptiesTheRecord) {
  AnalyticsRecorder recorder;
  recorder.LogEvent("a");
  recorder.Clear();
  EXPECT_EQ(recorder.Size(), 0u);
  EXPECT_TRUE(recorder.Events().empty());
}

}  // namespace
}  // namespace servicestest
