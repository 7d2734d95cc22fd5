#pragma once

#include "platform/core/World.h"
#include "services/store/Store.h"

#include <memory>
#include <optional>

// Talks to the store: checks once for a newer version at the first frame (immediate or background
// update as the switch board says) and brings up the store's rating dialog on request. Every
// outcome is only logged; the store shows its own screens.
class GoogleReviewAndUpdate : public platform::Component {
 public:
  // The one created last; the game controller asks it for the review.
  static platform::Ref<GoogleReviewAndUpdate> Instace;

  static void Register(platform::TypeBuilder<GoogleReviewAndUpdate>& t);

  void Awake() override;
  void Start() override;

  void RequestReview();

  // State of the store conversations; only this component writes it.
  std::shared_ptr<services::AppUpdateManager> appUpdateManager;
  std::shared_ptr<services::AppUpdateRequest> flexibleUpdateRequest;
  bool isCompletingUpdate = false;
  std::shared_ptr<services::ReviewManager> reviewManager;
  std::optional<services::ReviewFlowToken> reviewInfo;

 private:
  platform::Routine CheckForUpdate();
  platform::Routine CompleteUpdate();
  platform::Routine RequestReviews();
  void OnFlexibleUpdateReport(const services::AppUpdateReport& report);
};
