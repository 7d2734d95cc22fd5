/*
 * Drives the simulated store through reviews, app updates and update completion, checking both the
 * answers and the counters the store keeps. Each test changes the store's settings, starts an
 * operation through a manager, then steps the harness world until the answer is due. Simulated
 * time moves only inside h.Run, so an operation stays pending until frames are run. The settings
 * belong to the store and not to a manager, so a change also reaches managers that already exist.
 */
#include <thread>

#include "ServicesTestSupport.h"

namespace servicestest {
namespace {

using namespace services;

class StoreTest : public ::testing::Test {
 protected:
  // Answers take 0.5 s, or five frames of 0.1 s. Tests run 0.4 s to see an operation still pending
  // and 0.6 s to see it done, so rounding in the summed frame times cannot decide the result.
  StoreTest() : store(h.services.simulatedStore()) { store.settings().answerSeconds = 0.5; }
  // Must stay declared before store, because members are initialised in declaration order and
  // store is bound through h.services.
  Harness h;
  SimulatedStore& store;
};

TEST_F(StoreTest, AReviewFlowIsRequestedThenLaunchedOnTheMainThread) {
  auto manager = h.services.store().CreateReviewManager();
  auto request = manager->RequestReviewFlow();
  h.Run(0.4);
  EXPECT_FALSE(request.IsDone());
  std::thread::id answeredOn;
  // Registered while the request is still pending, so the callback runs from a later frame. A
  // default thread id equals no running thread, so the check below also fails if the callback
  // never runs.
  request.OnDone([&](const ReviewFlowAnswer&) { answeredOn = std::this_thread::get_id(); });
  h.Run(0.2);
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_EQ(request.Result().error, ReviewErrorCode::NoError);
  ASSERT_NE(request.Result().token.id, 0u);

  auto launch = manager->LaunchReviewFlow(request.Result().token);
  h.Run(0.6);
  ASSERT_TRUE(launch.IsDone());
  EXPECT_EQ(launch.Result(), ReviewErrorCode::NoError);
  EXPECT_EQ(store.reviewFlowsRequested(), 1);
  EXPECT_EQ(store.reviewFlowsLaunched(), 1);
}

TEST_F(StoreTest, ReviewErrorsComeWithTheirNames) {
  store.settings().requestFlowError = ReviewErrorCode::RequestFailed;
  // The test keeps no handle to this manager after the statement, yet the request must still
  // finish.
  auto request = h.services.store().CreateReviewManager()->RequestReviewFlow();
  h.Run(0.6);
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(ReviewErrorCodeName(request.Result().error), "RequestFailed");
  // Id 0 marks the absence of a token, the counterpart of the non-zero id a successful request
  // gives.
  EXPECT_EQ(request.Result().token.id, 0u);

  store.settings().requestFlowError = ReviewErrorCode::NoError;
  store.settings().launchFlowError = ReviewErrorCode::LaunchFailed;
  auto manager = h.services.store().CreateReviewManager();
  auto ok = manager->RequestReviewFlow();
  h.Run(0.6);
  auto launch = manager->LaunchReviewFlow(ok.Result().token);
  h.Run(0.6);
  EXPECT_EQ(ReviewErrorCodeName(launch.Result()), "LaunchFailed");
  EXPECT_EQ(store.reviewManagersCreated(), 2);
}

TEST_F(StoreTest, UpdateInfoCarriesAvailabilityAndAllowedTypes) {
  store.settings().availability = UpdateAvailability::UpdateAvailable;
  // Only the immediate type is switched off; the flexible check below relies on that type being
  // allowed by default.
  store.settings().immediateAllowed = false;
  auto info = h.services.store().CreateUpdateManager()->GetUpdateInfo();
  h.Run(0.6);
  ASSERT_TRUE(info.IsDone());
  EXPECT_EQ(info.Result().error, AppUpdateErrorCode::NoError);
  EXPECT_EQ(UpdateAvailabilityName(info.Result().info.availability), "UpdateAvailable");
  EXPECT_FALSE(info.Result().info.IsUpdateTypeAllowed(AppUpdateOptions::Immediate()));
  EXPECT_TRUE(info.Result().info.IsUpdateTypeAllowed(AppUpdateOptions::Flexible()));

  store.settings().updateInfoError = AppUpdateErrorCode::ServiceUnavailable;
  auto failed = h.services.store().CreateUpdateManager()->GetUpdateInfo();
  h.Run(0.6);
  EXPECT_EQ(AppUpdateErrorCodeName(failed.Result().error), "ServiceUnavailable");
}

TEST_F(StoreTest, AFlexibleUpdateReportsEachConfiguredStatusInTurn) {
  store.settings().availability = UpdateAvailability::UpdateAvailable;
  // Downloaded is listed twice on purpose: a repeated status must be reported again, not merged.
  store.settings().flexibleReports = {{AppUpdateErrorCode::NoError, AppUpdateStatus::Downloading},
                                      {AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded},
                                      {AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded}};
  auto manager = h.services.store().CreateUpdateManager();
  auto info = manager->GetUpdateInfo();
  h.Run(0.6);
  auto request = manager->StartUpdate(info.Result().info, AppUpdateOptions::Flexible());
  std::vector<std::string> reports;
  request->Completed += [&](const AppUpdateReport& r) { reports.emplace_back(AppUpdateStatusName(r.status)); };
  h.Run(0.6);
  EXPECT_EQ(reports, (std::vector<std::string>{"Downloading"}));
  // Brings the total to 1.6 s, enough for three reports spaced 0.5 s apart, at 0.5, 1.0 and 1.5 s.
  h.Run(1.0);
  EXPECT_EQ(reports, (std::vector<std::string>{"Downloading", "Downloaded", "Downloaded"}));
  EXPECT_EQ(request->status(), AppUpdateStatus::Downloaded);
  EXPECT_EQ(store.updatesStarted(), (std::vector<AppUpdateType>{AppUpdateType::Flexible}));
}

TEST_F(StoreTest, AnUpdateTypeNotAllowedFailsAndAnImmediateOneReportsNothing) {
  store.settings().availability = UpdateAvailability::UpdateAvailable;
  store.settings().flexibleAllowed = false;
  auto manager = h.services.store().CreateUpdateManager();
  auto info = manager->GetUpdateInfo();
  h.Run(0.6);
  std::vector<std::string> reports;
  auto flexible = manager->StartUpdate(info.Result().info, AppUpdateOptions::Flexible());
  flexible->Completed += [&](const AppUpdateReport& r) { reports.emplace_back(AppUpdateErrorCodeName(r.error)); };
  auto immediate = manager->StartUpdate(info.Result().info, AppUpdateOptions::Immediate());
  immediate->Completed += [&](const AppUpdateReport&) { reports.emplace_back("immediate"); };
  // Six times the answer delay, so a report from the immediate update would have shown up by now.
  h.Run(3);
  EXPECT_EQ(reports, (std::vector<std::string>{"UpdateNotAllowed"}));
  // Refused starts are recorded too, in call order.
  EXPECT_EQ(store.updatesStarted(), (std::vector<AppUpdateType>{AppUpdateType::Flexible, AppUpdateType::Immediate}));
}

TEST_F(StoreTest, CompletingTheUpdateRestartsOrReportsTheError) {
  auto manager = h.services.store().CreateUpdateManager();
  store.settings().completeError = AppUpdateErrorCode::NothingDownloaded;
  auto failed = manager->CompleteUpdate();
  h.Run(0.6);
  ASSERT_TRUE(failed.IsDone());
  EXPECT_EQ(AppUpdateErrorCodeName(failed.Result()), "NothingDownloaded");
  EXPECT_EQ(store.restarts(), 0);

  store.settings().completeError = AppUpdateErrorCode::NoError;
  auto done = manager->CompleteUpdate();
  h.Run(0.6);
  EXPECT_EQ(done.Result(), AppUpdateErrorCode::NoError);
  EXPECT_EQ(store.restarts(), 1);
  // Counts the failed call as well, while restarts counts only the successful one.
  EXPECT_EQ(store.completeUpdateCalls(), 2);
}

// The checker's completion routine waits for the store in a routine.
class Completer : public platform::Component {
 public:
  // Has to be set before the first frame, since Start launches the routine that dereferences it.
  std::shared_ptr<AppUpdateManager> manager;
  std::string result = "waiting";
  void Start() override { StartRoutine(Run()); }
  platform::Routine Run() {
    auto op = manager->CompleteUpdate();
    // Suspends the routine while the world keeps stepping; result keeps its initial text until the
    // answer resumes it.
    co_await op.Wait();
    result = std::string(AppUpdateErrorCodeName(op.Result()));
  }
};

TEST_F(StoreTest, ARoutineWaitsForTheCompletion) {
  auto* c = h.world.CreateObject("Checker")->AddComponent<Completer>();
  c->manager = h.services.store().CreateUpdateManager();
  h.Run(0.4);
  EXPECT_EQ(c->result, "waiting");
  // Reaches 0.7 s in total, leaving spare frames for the routine to start and resume.
  h.Run(0.3);
  EXPECT_EQ(c->result, "NoError");
}

}  // namespace
}  // namespace servicestest
