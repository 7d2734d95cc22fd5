/*
 * Runs two separate conversations with the store as routines that wait for its answers. Start
 * launches the update check, which ends early on an error or when nothing is new, and otherwise
 * starts an immediate or a flexible update. A flexible update reports back through
 * OnFlexibleUpdateReport, which starts CompleteUpdate once the download is there. RequestReview
 * runs on demand and needs nothing from the update side.
 */
#include "game/Ads_Data/GoogleReviewAndUpdate.h"

#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "services/Services.h"

#include <string>

using platform::Log;
using platform::Routine;

platform::Ref<GoogleReviewAndUpdate> GoogleReviewAndUpdate::Instace;

void GoogleReviewAndUpdate::Register(platform::TypeBuilder<GoogleReviewAndUpdate>& t) {
  t.Op<&GoogleReviewAndUpdate::RequestReview>("RequestReview");
}
PLATFORM_REGISTER_COMPONENT(GoogleReviewAndUpdate);

void GoogleReviewAndUpdate::Awake() { Instace = this; }

void GoogleReviewAndUpdate::Start() { StartRoutine(CheckForUpdate()); }

Routine GoogleReviewAndUpdate::CheckForUpdate() {
  auto* outside = services::Services::Of(world());
  if (!outside) co_return;
  appUpdateManager = outside->store().CreateUpdateManager();
  auto answer = appUpdateManager->GetUpdateInfo();
  co_await answer.Wait();

  const services::AppUpdateInfoAnswer& result = answer.Result();
  // The error is checked first, because the update info means something only after a successful
  // answer.
  if (result.error != services::AppUpdateErrorCode::NoError) {
    Log::Error("Update check failed: " + std::string(services::AppUpdateErrorCodeName(result.error)));
    co_return;
  }
  if (result.info.availability != services::UpdateAvailability::UpdateAvailable) {
    Log::Info("No update available");
    co_return;
  }

  // Decided when the answer arrives: a board that has not fetched yet still holds Force_update off.
  auto& board = RemoteConfigurationSetting::instance;
  if (board && board->Force_update) {
    auto options = services::AppUpdateOptions::Immediate(false);
    // The store's own full-screen update takes over; nothing here watches it.
    if (result.info.IsUpdateTypeAllowed(options)) appUpdateManager->StartUpdate(result.info, options);
    co_return;
  }
  // Also reached when there is no switch board at all, so a missing board means a background
  // update, never a forced one.
  auto options = services::AppUpdateOptions::Flexible(false);
  if (!result.info.IsUpdateTypeAllowed(options)) co_return;
  // Kept in a field because the routine ends right after this while the download goes on.
  flexibleUpdateRequest = appUpdateManager->StartUpdate(result.info, options);
  // The report can arrive after this component is gone, so the handler holds a Ref and tests it
  // instead of capturing this.
  platform::Ref<GoogleReviewAndUpdate> self(this);
  flexibleUpdateRequest->Completed += [self](const services::AppUpdateReport& report) {
    if (self) self->OnFlexibleUpdateReport(report);
  };
}

void GoogleReviewAndUpdate::OnFlexibleUpdateReport(const services::AppUpdateReport& report) {
  if (report.error != services::AppUpdateErrorCode::NoError) {
    Log::Error("Flexible update failed: " + std::string(services::AppUpdateErrorCodeName(report.error)));
    return;
  }
  // Only Downloaded leads to an action; other statuses, such as a download still in progress, are
  // just logged.
  if (report.status == services::AppUpdateStatus::Downloaded) {
    // The store may report the download more than once; complete it once.
    if (isCompletingUpdate) return;
    isCompletingUpdate = true;
    // A routine refused on a switched-off object never started, so it must not hold the guard.
    if (StartRoutine(CompleteUpdate()) == 0) isCompletingUpdate = false;
    return;
  }
  Log::Info("Flexible update completed with status: " + std::string(services::AppUpdateStatusName(report.status)));
}

Routine GoogleReviewAndUpdate::CompleteUpdate() {
  Log::Info("Update downloaded; completing update to restart app.");
  auto done = appUpdateManager->CompleteUpdate();
  co_await done.Wait();
  if (done.Result() != services::AppUpdateErrorCode::NoError) {
    // The guard is released only on failure, so another Downloaded report can try again. After a
    // success it stays set.
    isCompletingUpdate = false;
    Log::Error("CompleteUpdate failed: " + std::string(services::AppUpdateErrorCodeName(done.Result())));
  }
}

void GoogleReviewAndUpdate::RequestReview() { StartRoutine(RequestReviews()); }

Routine GoogleReviewAndUpdate::RequestReviews() {
  auto* outside = services::Services::Of(world());
  if (!outside) co_return;
  // Every request has a handle of its own; a later request replaces the field, not this one.
  reviewManager = outside->store().CreateReviewManager();
  auto manager = reviewManager;
  auto flow = manager->RequestReviewFlow();
  co_await flow.Wait();
  if (flow.Result().error != services::ReviewErrorCode::NoError) {
    Log::Info("Review request failed: " + std::string(services::ReviewErrorCodeName(flow.Result().error)));
    co_return;
  }
  reviewInfo = flow.Result().token;
  auto launch = manager->LaunchReviewFlow(*reviewInfo);
  co_await launch.Wait();
  // The token served this one launch and is dropped. The launch result is not read, so the log
  // line below says only that the flow has ended, not that a rating was given.
  reviewInfo.reset();
  Log::Info("Review completed");
}
