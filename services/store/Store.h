/*
 * Declares the review and update services the game calls, and a simulated store that implements
 * them. A caller gets a manager from Store, then asks it for a token or for update info and passes
 * that on to the call that launches the review or starts the update. Single answers come through
 * Async, while a started update is followed through its request's event. The simulation answers
 * from StoreSettings after a delay, driven by Tick, and counts what was asked so that a run can be
 * inspected.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "services/Async.h"
#include "services/Event.h"
#include "services/adnetworks/Timeline.h"

namespace services {

// The store's in-app review and in-app update services as the game calls them. Every answer comes
// on the main thread.

// ---- Review ----

enum class ReviewErrorCode { NoError, StoreNotFound, InvalidRequest, RequestFailed, LaunchFailed };
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

struct ReviewFlowToken {
  uint64_t id = 0;  // 0: none
};

// When error is set, the simulated store leaves the token at id 0, which LaunchReviewFlow then
// refuses as InvalidRequest.
struct ReviewFlowAnswer {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewFlowToken token;
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  virtual Async<ReviewFlowAnswer> RequestReviewFlow() = 0;
  // Ends when the store's dialog is gone, whatever the player did.
  virtual Async<ReviewErrorCode> LaunchReviewFlow(const ReviewFlowToken& token) = 0;
};

// ---- Update ----

enum class UpdateAvailability { Unknown, NoUpdate, UpdateAvailable, InProgress };
std::string_view UpdateAvailabilityName(UpdateAvailability availability);

enum class AppUpdateType { Immediate, Flexible };

struct AppUpdateOptions {
  AppUpdateType type = AppUpdateType::Flexible;
  // Carried along with the request; neither IsUpdateTypeAllowed nor the simulated store bases a
  // decision on it.
  bool assetPacksMayBeDeleted = false;
  static AppUpdateOptions Immediate(bool assetPacksMayBeDeleted = false) {
    return {AppUpdateType::Immediate, assetPacksMayBeDeleted};
  }
  static AppUpdateOptions Flexible(bool assetPacksMayBeDeleted = false) {
    return {AppUpdateType::Flexible, assetPacksMayBeDeleted};
  }
};

// A snapshot that the caller passes back to StartUpdate. It does not follow later changes in the
// store's settings.
struct AppUpdateInfo {
  UpdateAvailability availability = UpdateAvailability::NoUpdate;
  bool immediateAllowed = false;
  bool flexibleAllowed = false;
  int versionCode = 0;
  // Compares the type only. Availability is a separate condition, so true here does not mean that
  // there is an update to start.
  bool IsUpdateTypeAllowed(const AppUpdateOptions& options) const {
    return options.type == AppUpdateType::Immediate ? immediateAllowed : flexibleAllowed;
  }
};

enum class AppUpdateErrorCode {
  NoError,
  Unknown,
  ServiceUnavailable,
  InvalidRequest,
  UpdateUnavailable,
  UpdateNotAllowed,
  NothingDownloaded,
  UpdateInProgress,
  InternalError,
  UserCancelled,
  UpdateFailed,
};
std::string_view AppUpdateErrorCodeName(AppUpdateErrorCode code);

enum class AppUpdateStatus { Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };
std::string_view AppUpdateStatusName(AppUpdateStatus status);

// The info is meaningful only when error is NoError; the simulated store fills it in either way.
struct AppUpdateInfoAnswer {
  AppUpdateErrorCode error = AppUpdateErrorCode::NoError;
  AppUpdateInfo info;
};

struct AppUpdateReport {
  AppUpdateErrorCode error = AppUpdateErrorCode::NoError;
  AppUpdateStatus status = AppUpdateStatus::Unknown;
};

// A started update. A flexible one reports its progress through Completed, possibly more than once.
class AppUpdateRequest {
 public:
  explicit AppUpdateRequest(AppUpdateType type) : type_(type) {}
  AppUpdateType type() const { return type_; }
  AppUpdateStatus status() const { return status_; }
  Event<AppUpdateReport> Completed;

  // For the service.
  void Report(const AppUpdateReport& report) {
    // Stored before the event is raised, so a handler that reads status() sees the same status as
    // in its report.
    status_ = report.status;
    Completed.Raise(report);
  }

 private:
  AppUpdateType type_;
  // Stands until the first Report. An immediate update in the simulation gets no report and stays
  // here.
  AppUpdateStatus status_ = AppUpdateStatus::Pending;
};

class AppUpdateManager {
 public:
  virtual ~AppUpdateManager() = default;
  virtual Async<AppUpdateInfoAnswer> GetUpdateInfo() = 0;
  // Returns a request even for a refused update; the simulated store then reports UpdateNotAllowed
  // with the Failed status through Completed.
  virtual std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) = 0;
  // Installs a downloaded update and restarts the application; the answer tells only of a failure.
  virtual Async<AppUpdateErrorCode> CompleteUpdate() = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  virtual std::shared_ptr<ReviewManager> CreateReviewManager() = 0;
  virtual std::shared_ptr<AppUpdateManager> CreateUpdateManager() = 0;
};

// ---- The simulation ----

struct StoreSettings {
  // The wait before an answer and also the gap between flexible reports; it is measured on the
  // clock given to SimulatedStore.
  double answerSeconds = 0.2;  // unscaled
  ReviewErrorCode requestFlowError = ReviewErrorCode::NoError;
  // Applies to launches with a non-zero token; an empty one fails with InvalidRequest regardless.
  ReviewErrorCode launchFlowError = ReviewErrorCode::NoError;
  AppUpdateErrorCode updateInfoError = AppUpdateErrorCode::NoError;
  UpdateAvailability availability = UpdateAvailability::NoUpdate;
  // Permission alone starts nothing: with the default NoUpdate availability, info from
  // GetUpdateInfo is refused for both types.
  bool immediateAllowed = true;
  bool flexibleAllowed = true;
  int versionCode = 2;
  // What a flexible update reports, one answer apart each.
  std::vector<AppUpdateReport> flexibleReports{{AppUpdateErrorCode::NoError, AppUpdateStatus::Pending},
                                               {AppUpdateErrorCode::NoError, AppUpdateStatus::Downloading},
                                               {AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded}};
  // NoError makes CompleteUpdate count a restart; another value is handed back as the answer and
  // no restart is counted.
  AppUpdateErrorCode completeError = AppUpdateErrorCode::NoError;
};

class SimulatedStore final : public Store {
 public:
  // now: the unscaled time of the world.
  explicit SimulatedStore(std::function<double()> now, StoreSettings settings = {});

  std::shared_ptr<ReviewManager> CreateReviewManager() override;
  std::shared_ptr<AppUpdateManager> CreateUpdateManager() override;

  // Writable, so a test can change the outcome between calls. Answers already queued keep the
  // values and times they were given.
  StoreSettings& settings() { return settings_; }
  void Tick();

  // ---- What happened ----
  int reviewManagersCreated() const { return reviewManagers_; }
  // Counts calls when they are made, including those that end in an error.
  int reviewFlowsRequested() const { return flowsRequested_; }
  int reviewFlowsLaunched() const { return flowsLaunched_; }
  // In call order, with refused updates included.
  const std::vector<AppUpdateType>& updatesStarted() const { return updatesStarted_; }
  int completeUpdateCalls() const { return completeCalls_; }
  // A successful completion installs and restarts the application.
  int restarts() const { return restarts_; }

 private:
  // Nested so that they can reach the private counters and timeline; callers see just the manager
  // interfaces.
  class Review;
  class Update;
  // Queues an action one answerSeconds from now; Tick runs it.
  void After(std::function<void()> action);

  // Read both when queuing and in Tick, so due times and the current time share one clock.
  std::function<double()> now_;
  StoreSettings settings_;
  Timeline timeline_;
  int reviewManagers_ = 0;
  int flowsRequested_ = 0;
  int flowsLaunched_ = 0;
  std::vector<AppUpdateType> updatesStarted_;
  int completeCalls_ = 0;
  int restarts_ = 0;
  // The last token id handed out; 0 until a review request succeeds.
  uint64_t nextToken_ = 0;
};

}  // namespace services
