/*
 * These tests run GoogleReviewAndUpdate against a simulated store and check both what the store
 * was asked to do and what was logged. StoreWorld builds the world without a checker, so a test
 * can first shape the store's answers, then add the checker and step time past the answer delay.
 * The log, the store's counters and the checker's own fields are then read. The order matters:
 * availability, errors and reports have to be set before the step in which the store answers.
 */
#include "AdsTestWorld.h"

namespace adstest {
namespace {

using services::AppUpdateErrorCode;
using services::AppUpdateStatus;
using services::AppUpdateType;
using services::UpdateAvailability;

// The first line with exactly this text decides. A later duplicate at another level is not looked
// at, and a text that was not logged gives false, just as a wrong level does.
bool LoggedAs(AdsTestWorld& w, const std::string& text, platform::LogLevel level) {
  for (const auto& line : w.log.Lines())
    if (line.text == text) return line.level == level;
  return false;
}

// The store checker on an object of its own, with a switch board (fetched or never fetched) when
// asked. The store answers after 0.2 s; the board's fetch completes within the first frames.
class StoreWorld {
 public:
  // NeverFetched still creates the board component, but its fetch does not complete. That keeps "a
  // board exists" apart from "a board has values".
  enum class Board { None, Fetched, NeverFetched };

  // No checker is created here, so settings changed after construction still apply to its first
  // check.
  explicit StoreWorld(Board board = Board::None, bool forceUpdate = false)
      : w({.withBoard = false, .remoteKeys = {{"Force_update", forceUpdate}}, .withManager = false}) {
    // An update is on offer by default, so a test about something else need not ask for it. Tests
    // that want a quiet store set NoUpdate.
    store().settings().availability = UpdateAvailability::UpdateAvailable;
    if (board == Board::NeverFetched) {
      // The scenario is set before the component exists. Set later, the frames below could already
      // have completed the fetch.
      services::RemoteConfigScenario never;
      never.mode = services::RemoteConfigScenario::Mode::Never;
      w.svc->simulatedRemoteConfig().SetScenario(never);
    }
    if (board != Board::None) {
      // The parameter hides the member of the same name, so the member needs this->.
      this->board = w.world.CreateObject("RemoteConfig")->AddComponent<RemoteConfigurationSetting>();
      // Let the fetch complete before the checker asks.
      w.Frames(4);
    }
  }

  // A second call adds another object and moves the pointer to it. The earlier checker stays in
  // the world and keeps running.
  GoogleReviewAndUpdate& AddChecker() {
    checker = w.world.CreateObject("StoreReviewAndUpdate")->AddComponent<GoogleReviewAndUpdate>();
    return *checker;
  }
  services::SimulatedStore& store() { return w.svc->simulatedStore(); }

  AdsTestWorld w;
  RemoteConfigurationSetting* board = nullptr;
  GoogleReviewAndUpdate* checker = nullptr;
};

// ---- The update check ----

TEST(StoreUpdate, AnyAvailabilityButUpdateAvailableStartsNothing) {
  for (auto availability : {UpdateAvailability::NoUpdate, UpdateAvailability::InProgress, UpdateAvailability::Unknown}) {
    SCOPED_TRACE(services::UpdateAvailabilityName(availability));
    // A new world for each value, so a log line from the previous round cannot satisfy this one.
    StoreWorld s;
    s.store().settings().availability = availability;
    s.AddChecker();
    s.w.Step(0.5);
    EXPECT_TRUE(s.w.log.Contains("No update available"));
    EXPECT_TRUE(s.store().updatesStarted().empty());
  }
}

TEST(StoreUpdate, AFailedCheckIsLoggedAsAnError) {
  StoreWorld s;
  s.store().settings().updateInfoError = AppUpdateErrorCode::ServiceUnavailable;
  s.AddChecker();
  s.w.Step(0.5);
  EXPECT_TRUE(LoggedAs(s.w, "Update check failed: ServiceUnavailable", platform::LogLevel::Error));
  // Availability is still UpdateAvailable here, so the error alone must stop the update, and it
  // must not be reported as an ordinary "no".
  EXPECT_FALSE(s.w.log.Contains("No update available"));
  EXPECT_TRUE(s.store().updatesStarted().empty());
}

TEST(StoreUpdate, TheCheckRunsOnceAtTheFirstFrame) {
  StoreWorld s;
  s.store().settings().availability = UpdateAvailability::NoUpdate;
  s.AddChecker();
  // Three seconds leave room for many 0.2 s answers, so a repeated check would raise the count
  // above 1.
  s.w.Step(3);
  EXPECT_EQ(s.w.log.Count("No update available"), 1);
}

// The type is decided when the answer comes: immediate only with a live board whose fetched
// Force_update is on. There is no fallback from one type to the other.
TEST(StoreUpdate, TheSwitchBoardChoosesImmediateOrFlexible) {
  // The started list is compared whole: an empty one means that no update of either type was
  // begun.
  struct Row {
    const char* name;
    StoreWorld::Board board;
    bool forceUpdate, immediateAllowed, flexibleAllowed;
    std::vector<AppUpdateType> started;
  };
  const Row rows[] = {
      {"no board", StoreWorld::Board::None, true, true, true, {AppUpdateType::Flexible}},
      {"board not fetched yet", StoreWorld::Board::NeverFetched, true, true, true, {AppUpdateType::Flexible}},
      {"forced", StoreWorld::Board::Fetched, true, true, true, {AppUpdateType::Immediate}},
      {"not forced", StoreWorld::Board::Fetched, false, true, true, {AppUpdateType::Flexible}},
      {"forced, immediate not allowed", StoreWorld::Board::Fetched, true, false, true, {}},
      {"not forced, flexible not allowed", StoreWorld::Board::Fetched, false, true, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreWorld s(row.board, row.forceUpdate);
    s.store().settings().immediateAllowed = row.immediateAllowed;
    s.store().settings().flexibleAllowed = row.flexibleAllowed;
    s.AddChecker();
    // The check is answered at about 0.2 s, so 0.3 s is enough for the choice to have been made.
    s.w.Step(0.3);
    EXPECT_EQ(s.store().updatesStarted(), row.started);
    // The request is kept for a flexible update alone. It must be null after an immediate update
    // and also when the wanted type is not allowed.
    EXPECT_EQ(s.checker->flexibleUpdateRequest != nullptr,
              row.started == std::vector<AppUpdateType>{AppUpdateType::Flexible});
  }
}

TEST(StoreUpdate, AFlexibleUpdateLogsItsProgressAndCompletesWhenDownloaded) {
  StoreWorld s;
  s.AddChecker();  // Pending, Downloading, Downloaded, one answer apart
  // The check and three reports take about 0.8 s and the completion another 0.2 s, so 2 s covers
  // the whole chain.
  s.w.Step(2);
  EXPECT_TRUE(s.w.log.InOrder({"Flexible update completed with status: Pending",
                               "Flexible update completed with status: Downloading",
                               "Update downloaded; completing update to restart app."}));
  // Downloaded takes the completing branch instead of the progress line.
  EXPECT_FALSE(s.w.log.Contains("Flexible update completed with status: Downloaded"));
  EXPECT_EQ(s.store().completeUpdateCalls(), 1);
  EXPECT_EQ(s.store().restarts(), 1);
  EXPECT_TRUE(s.checker->isCompletingUpdate);
}

TEST(StoreUpdate, AFailedFlexibleUpdateIsLoggedAsAnError) {
  StoreWorld s;
  s.store().settings().flexibleReports = {{AppUpdateErrorCode::UpdateFailed, AppUpdateStatus::Failed}};
  s.AddChecker();
  s.w.Step(1);
  EXPECT_TRUE(LoggedAs(s.w, "Flexible update failed: UpdateFailed", platform::LogLevel::Error));
  EXPECT_EQ(s.store().completeUpdateCalls(), 0);
}

TEST(StoreUpdate, TwoDownloadedReportsCompleteOnce) {
  StoreWorld s;
  // With no reports of its own the store leaves the request open, and the test decides when a
  // download is reported.
  s.store().settings().flexibleReports = {};
  s.store().settings().answerSeconds = 0.2;
  s.AddChecker();
  s.w.Step(0.5);
  ASSERT_TRUE(s.checker->flexibleUpdateRequest);
  // Both reports arrive with no frame between them, before the completion can be answered. The
  // guard must therefore be set inside the first report, or CompleteUpdate would be called twice.
  s.checker->flexibleUpdateRequest->Report({AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded});
  s.checker->flexibleUpdateRequest->Report({AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded});
  s.w.Step(0.5);
  EXPECT_EQ(s.w.log.Count("Update downloaded; completing update to restart app."), 1);
  EXPECT_EQ(s.store().completeUpdateCalls(), 1);
}

TEST(StoreUpdate, AFailedCompletionClearsTheGuardSoTheNextDownloadTriesAgain) {
  StoreWorld s;
  s.store().settings().flexibleReports = {};
  s.store().settings().completeError = AppUpdateErrorCode::NothingDownloaded;
  s.AddChecker();
  s.w.Step(0.5);
  ASSERT_TRUE(s.checker->flexibleUpdateRequest);
  s.checker->flexibleUpdateRequest->Report({AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded});
  // Read without a step: the guard is already up while the store's answer is pending.
  EXPECT_TRUE(s.checker->isCompletingUpdate);
  s.w.Step(0.5);
  EXPECT_TRUE(LoggedAs(s.w, "CompleteUpdate failed: NothingDownloaded", platform::LogLevel::Error));
  EXPECT_FALSE(s.checker->isCompletingUpdate);

  s.store().settings().completeError = AppUpdateErrorCode::NoError;
  s.checker->flexibleUpdateRequest->Report({AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded});
  s.w.Step(0.5);
  // The refused call counts too, so two calls give one restart.
  EXPECT_EQ(s.store().completeUpdateCalls(), 2);
  EXPECT_EQ(s.store().restarts(), 1);
}

// The newest checker replaces the registered one as soon as it is created; no frame is needed.
TEST(StoreUpdate, InstaceIsTheCheckerCreatedLast) {
  StoreWorld s;
  s.store().settings().availability = UpdateAvailability::NoUpdate;
  auto& first = s.AddChecker();
  EXPECT_EQ(GoogleReviewAndUpdate::Instace.get(), &first);
  auto& second = s.AddChecker();
  EXPECT_EQ(GoogleReviewAndUpdate::Instace.get(), &second);
  s.w.Step(0.5);
  EXPECT_EQ(s.w.log.Count("No update available"), 2);  // every checker runs its own check
}

// ---- The review ----

TEST(StoreReview, ARequestAsksForAFlowLaunchesItAndClearsTheToken) {
  StoreWorld s;
  // With no update on offer, the update path starts nothing beside the review.
  s.store().settings().availability = UpdateAvailability::NoUpdate;
  auto& checker = s.AddChecker();
  checker.RequestReview();
  EXPECT_EQ(s.store().reviewManagersCreated(), 1);
  EXPECT_NE(checker.reviewManager, nullptr);
  // The flow is answered at about 0.2 s and the launch at about 0.4 s. Stopping at 0.3 s lands
  // between them, where the token is held; 0.6 s is past both.
  s.w.Step(0.3);
  EXPECT_EQ(s.store().reviewFlowsLaunched(), 1);
  EXPECT_TRUE(checker.reviewInfo.has_value());  // held while the store's dialog is up
  s.w.Step(0.3);
  EXPECT_FALSE(checker.reviewInfo.has_value());
  EXPECT_EQ(s.w.log.Count("Review completed"), 1);

  checker.RequestReview();  // each request is independent
  s.w.Step(0.6);
  EXPECT_EQ(s.store().reviewManagersCreated(), 2);
  EXPECT_EQ(s.w.log.Count("Review completed"), 2);
}

TEST(StoreReview, AFailedRequestIsAnOrdinaryLineAndLaunchesNothing) {
  StoreWorld s;
  s.store().settings().requestFlowError = services::ReviewErrorCode::RequestFailed;
  auto& checker = s.AddChecker();
  checker.RequestReview();
  s.w.Step(0.6);
  // The level is checked as well as the text: unlike a failed update check, this is not logged as
  // an error.
  EXPECT_TRUE(LoggedAs(s.w, "Review request failed: RequestFailed", platform::LogLevel::Info));
  EXPECT_EQ(s.store().reviewFlowsLaunched(), 0);
  EXPECT_FALSE(s.w.log.Contains("Review completed"));
}

TEST(StoreReview, AFlowThatEndsWithAnErrorStillCompletes) {
  StoreWorld s;
  // The launch result does not change the ending: the completed line is logged and the token
  // cleared. That line therefore says that the flow ended, not that it succeeded.
  s.store().settings().launchFlowError = services::ReviewErrorCode::LaunchFailed;
  auto& checker = s.AddChecker();
  checker.RequestReview();
  s.w.Step(0.6);
  EXPECT_EQ(s.w.log.Count("Review completed"), 1);
  EXPECT_FALSE(checker.reviewInfo.has_value());
}

}  // namespace
}  // namespace adstest
