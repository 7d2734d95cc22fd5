#pragma once
// The rating dialog: one to five stars remembered in "Rating", then a thank-you button or a button
// to the store page; also the feedback mail, the share of the store link and the Wi-Fi settings,
// each handed to Android through the host activity.
#include "platform/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Image;
}

class RateUs : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Image>> stars;  // the first star first
  platform::Ref<platform::GameObject> ThanksBtn;      // one to three stars
  platform::Ref<platform::GameObject> VisitBtn;       // four or five stars
  int rating = 0;
  std::shared_ptr<platform::Sprite> ActiveSprite, DullSprite;
  // Configured (assets/config/links.json): the store page, also shared, and the support address.
  std::string RateUsLink;
  std::string supportEmail;

  static constexpr const char* kFeedbackSubject = "Marvoly Feedback";
  static constexpr const char* kFeedbackBody = "Please Type Your Feedback!";
  static constexpr const char* kShareSentence =
      "Check out This Amazing Game. I played it and Enjoyed it. You have to try this now...";
  static constexpr const char* kShareTitle = "Share Game With Friends...";

  static void Register(platform::TypeBuilder<RateUs>& t);

  void Start() override;

  void GiveRating(int r);
  void Visit();
  void Email();
  void ShareGameButton();
  void OpenWiFiSettings();
  void SendEmail(std::string emailAddress, std::string emailTitle, std::string emailBody);
};

// Carried by the dialog; it has no behaviour of its own.
class RateScript : public platform::Component {};
