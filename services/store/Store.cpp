/*
 * Turns the store's enums into names for display and simulates its review and update services.
 * SimulatedStore hands out managers that work on its settings, counters and timeline. A call fixes
 * its outcome at once, but the answer is queued for a later time and delivered when Tick finds it
 * due. Callers therefore get their handle back before it completes and can attach to it first.
 */
#include "services/store/Store.h"

#include "platform/core/Log.h"

namespace services {

// The switch has no default case, so a compiler can warn about an enumerator left out; the final
// return serves values outside the list.
std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::RequestFailed:
      return "RequestFailed";
    case ReviewErrorCode::LaunchFailed:
      return "LaunchFailed";
  }
  return "NoError";
}

std::string_view UpdateAvailabilityName(UpdateAvailability availability) {
  switch (availability) {
    case UpdateAvailability::Unknown:
      return "Unknown";
    case UpdateAvailability::NoUpdate:
      return "NoUpdate";
    case UpdateAvailability::UpdateAvailable:
      return "UpdateAvailable";
    case UpdateAvailability::InProgress:
      return "InProgress";
  }
  return "Unknown";
}

std::string_view AppUpdateErrorCodeName(AppUpdateErrorCode code) {
  switch (code) {
    case AppUpdateErrorCode::NoError:
      return "NoError";
    case AppUpdateErrorCode::Unknown:
      return "Unknown";
    case AppUpdateErrorCode::ServiceUnavailable:
      return "ServiceUnavailable";
    case AppUpdateErrorCode::InvalidRequest:
      return "InvalidRequest";
    case AppUpdateErrorCode::UpdateUnavailable:
      return "UpdateUnavailable";
    case AppUpdateErrorCode::UpdateNotAllowed:
      return "UpdateNotAllowed";
    case AppUpdateErrorCode::NothingDownloaded:
      return "NothingDownloaded";
    case AppUpdateErrorCode::UpdateInProgress:
      return "UpdateInProgress";
    case AppUpdateErrorCode::InternalError:
      return "InternalError";
    case AppUpdateErrorCode::UserCancelled:
      return "UserCancelled";
    case AppUpdateErrorCode::UpdateFailed:
      return "UpdateFailed";
  }
  return "Unknown";
}

std::string_view AppUpdateStatusName(AppUpdateStatus status) {
  switch (status) {
    case AppUpdateStatus::Unknown:
      return "Unknown";
    case AppUpdateStatus::Pending:
      return "Pending";
    case AppUpdateStatus::Downloading:
      return "Downloading";
    case AppUpdateStatus::Downloaded:
      return "Downloaded";
    case AppUpdateStatus::Installing:
      return "Installing";
    case AppUpdateStatus::Installed:
      return "Installed";
    case AppUpdateStatus::Failed:
      return "Failed";
    case AppUpdateStatus::Canceled:
      return "Canceled";
  }
  return "Unknown";
}

// The managers keep no state of their own: each call answers from the store's settings as they are
// at that moment.
class SimulatedStore::Review final : public ReviewManager {
 public:
  // Holds a plain reference, so the store has to outlive the managers it creates.
  explicit Review(SimulatedStore& store) : store_(store) {}

  Async<ReviewFlowAnswer> RequestReviewFlow() override {
    ++store_.flowsRequested_;
    Async<ReviewFlowAnswer> answer;
    // Settled now and captured by value: changing the settings later does not alter an answer
    // already queued.
    ReviewFlowAnswer result{store_.settings_.requestFlowError, {}};
    // Incremented before use, so the first token is 1 and 0 keeps meaning none. A failed request
    // leaves the id at 0 and uses up no number.
    if (result.error == ReviewErrorCode::NoError) result.token.id = ++store_.nextToken_;
    store_.After([answer, result] { answer.Complete(result); });
    return answer;
  }

  Async<ReviewErrorCode> LaunchReviewFlow(const ReviewFlowToken& token) override {
    ++store_.flowsLaunched_;
    Async<ReviewErrorCode> answer;
    // An empty token is refused whatever the settings say. Any other id is accepted without
    // comparing it with those handed out.
    ReviewErrorCode error = token.id == 0 ? ReviewErrorCode::InvalidRequest : store_.settings_.launchFlowError;
    store_.After([answer, error] { answer.Complete(error); });
    return answer;
  }

 private:
  SimulatedStore& store_;
};

class SimulatedStore::Update final : public AppUpdateManager {
 public:
  explicit Update(SimulatedStore& store) : store_(store) {}

  Async<AppUpdateInfoAnswer> GetUpdateInfo() override {
    Async<AppUpdateInfoAnswer> answer;
    const StoreSettings& s = store_.settings_;
    AppUpdateInfoAnswer result;
    result.error = s.updateInfoError;
    // Filled in even when an error is set, so callers have to look at the error first.
    result.info = {s.availability, s.immediateAllowed, s.flexibleAllowed, s.versionCode};
    store_.After([answer, result] { answer.Complete(result); });
    return answer;
  }

  std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) override {
    auto request = std::make_shared<AppUpdateRequest>(options.type);
    // Recorded before the check below, so refused updates are listed as well.
    store_.updatesStarted_.push_back(options.type);
    // Judged by the info the caller passes, not by the current settings. A flexible update with
    // flexibleAllowed true is still refused while availability is InProgress.
    if (!info.IsUpdateTypeAllowed(options) || info.availability != UpdateAvailability::UpdateAvailable) {
      // The refusal comes one answer later through Completed; until then the returned request
      // reads Pending.
      store_.After([request] { request->Report({AppUpdateErrorCode::UpdateNotAllowed, AppUpdateStatus::Failed}); });
      return request;
    }
    // An immediate update is the store's own full-screen flow; nothing reports back to the game.
    if (options.type == AppUpdateType::Immediate) {
      // The request therefore keeps its initial Pending status.
      platform::Log::Info("Store: immediate update started");
      return request;
    }
    auto reports = store_.settings_.flexibleReports;
    for (size_t i = 0; i < reports.size(); ++i) {
      AppUpdateReport report = reports[i];
      // Counts from i + 1 so that even the first report waits: with 0.2 seconds and three reports
      // they fall due after 0.2, 0.4 and 0.6. The captured shared_ptr keeps the request alive
      // until its last report.
      store_.timeline_.At(store_.now_() + store_.settings_.answerSeconds * static_cast<double>(i + 1),
                          [request, report] { request->Report(report); });
    }
    return request;
  }

  Async<AppUpdateErrorCode> CompleteUpdate() override {
    ++store_.completeCalls_;
    Async<AppUpdateErrorCode> answer;
    // The outcome depends on this setting alone; whether an update was started or downloaded is
    // not looked at.
    AppUpdateErrorCode error = store_.settings_.completeError;
    // The action refers to the store and not to this manager, which may be released before the
    // answer is due.
    SimulatedStore& store = store_;
    store_.After([answer, error, &store] {
      // The restart is counted on delivery, whereas the call was counted at once, so the two
      // differ while an answer is pending.
      if (error == AppUpdateErrorCode::NoError) {
        ++store.restarts_;
        platform::Log::Info("Store: update installed; the application restarts");
      }
      answer.Complete(error);
    });
    return answer;
  }

 private:
  SimulatedStore& store_;
};

SimulatedStore::SimulatedStore(std::function<double()> now, StoreSettings settings)
    : now_(std::move(now)), settings_(std::move(settings)) {}

std::shared_ptr<ReviewManager> SimulatedStore::CreateReviewManager() {
  ++reviewManagers_;
  return std::make_shared<Review>(*this);
}

std::shared_ptr<AppUpdateManager> SimulatedStore::CreateUpdateManager() { return std::make_shared<Update>(*this); }

void SimulatedStore::After(std::function<void()> action) {
  // The delay is read when the action is queued, so a new answerSeconds affects later calls only.
  timeline_.At(now_() + settings_.answerSeconds, std::move(action));
}

// Queued answers are delivered from here, on the caller's thread; without regular calls they stay
// pending.
void SimulatedStore::Tick() { timeline_.RunDue(now_()); }

}  // namespace services
