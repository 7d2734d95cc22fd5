#pragma once

#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <string>

// The first-run screen: the consent panel until the player accepts the privacy terms (kept as
// "ConsentAd"), then on every run a five-second splash with a fill bar before the next scene.
class AdsConsentFirstController : public platform::Component {
 public:
  platform::Ref<platform::GameObject> userSplash;
  platform::Ref<platform::GameObject> consentadPanel;
  std::string PrivacyLink;
  platform::Ref<platform::Image> fillBar;
  // The developer page of the more-games button.
  std::string DeveloperPageLink;

  static constexpr float kSplashSeconds = 5.0f;
  static constexpr int kNextSceneBuildIndex = 1;

  static void Register(platform::TypeBuilder<AdsConsentFirstController>& t);

  void Start() override;

  void LoadConsent();
  void UserSplashScreen();
  void MainMenu();
  void Okbutton();
  void PrivacyOpen();
  void MoreGamesOpen();

 private:
  void OpenLink(const std::string& url);
};
