/*
 * Picks a consent panel or a timed splash at the start, by the saved ConsentAd value, and ends by
 * loading the next scene. Okbutton saves 1 and goes on to the same splash, so later starts skip
 * the panel. The splash runs a tween of the bar and a delayed MainMenu call side by side for the
 * same time. The link buttons open a URL and leave that flow alone.
 */
#include "game/Ads_Data/AdsConsentFirstController.h"

#include "game/Ads_Data/RemoteConfigurationSetting.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/scene/SceneManager.h"

void AdsConsentFirstController::Register(platform::TypeBuilder<AdsConsentFirstController>& t) {
  t.Group("Screens")
      .Field("userSplash", &AdsConsentFirstController::userSplash)
      .Field("consentadPanel", &AdsConsentFirstController::consentadPanel)
      .Field("fillBar", &AdsConsentFirstController::fillBar)
      .Group("Links")
      .Field("PrivacyLink", &AdsConsentFirstController::PrivacyLink)
      .Field("DeveloperPageLink", &AdsConsentFirstController::DeveloperPageLink)
      .Op<&AdsConsentFirstController::LoadConsent>("LoadConsent")
      .Op<&AdsConsentFirstController::UserSplashScreen>("UserSplashScreen")
      .Op<&AdsConsentFirstController::MainMenu>("MainMenu")
      .Op<&AdsConsentFirstController::Okbutton>("Okbutton")
      .Op<&AdsConsentFirstController::PrivacyOpen>("PrivacyOpen")
      .Op<&AdsConsentFirstController::MoreGamesOpen>("MoreGamesOpen");
}
PLATFORM_REGISTER_COMPONENT(AdsConsentFirstController);

void AdsConsentFirstController::Start() {
  // The scale belongs to the world, so one left at 0 elsewhere is put back before the splash
  // begins.
  world().SetTimeScale(1);
  auto* prefs = world().Get<platform::Preferences>();
  // Missing preferences count as no consent, so the panel is shown.
  if (prefs && prefs->GetInt("ConsentAd") != 0)
    UserSplashScreen();
  else
    LoadConsent();
}

void AdsConsentFirstController::LoadConsent() {
  if (userSplash) userSplash->SetActive(false);
  if (consentadPanel) consentadPanel->SetActive(true);
}

void AdsConsentFirstController::UserSplashScreen() {
  if (userSplash) userSplash->SetActive(true);
  if (consentadPanel) consentadPanel->SetActive(false);
  if (fillBar) {
    // The lambdas hold their own reference and test it on each use, since the image may be gone
    // before the tween ends.
    platform::Ref<platform::Image> bar = fillBar;
    platform::TweenFloat(
        world(), *fillBar, [bar] { return bar ? bar->fillAmount() : 0.0f; },
        [bar](float v) {
          if (bar) bar->SetFillAmount(v);
        },
        1.0f, kSplashSeconds);
  }
  // Scheduled outside the bar's check, so the scene still changes when there is no bar.
  Invoke<&AdsConsentFirstController::MainMenu>(kSplashSeconds);
}

void AdsConsentFirstController::MainMenu() { platform::SceneManager::Of(world()).LoadScene(kNextSceneBuildIndex); }

void AdsConsentFirstController::Okbutton() {
  if (auto* prefs = world().Get<platform::Preferences>()) prefs->SetInt("ConsentAd", 1);
  UserSplashScreen();
}

void AdsConsentFirstController::PrivacyOpen() {
  // The remote link wins whenever the board is there, even when it came back empty.
  if (auto& board = RemoteConfigurationSetting::instance) PrivacyLink = board->privacyPolicy;
  OpenLink(PrivacyLink);
}

void AdsConsentFirstController::MoreGamesOpen() { OpenLink(DeveloperPageLink); }

void AdsConsentFirstController::OpenLink(const std::string& url) {
  if (auto* device = world().Get<platform::Device>()) device->OpenURL(url);
}
