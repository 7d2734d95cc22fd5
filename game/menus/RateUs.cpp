/*
 * Shows and stores a star rating, and hands mail, sharing and Wi-Fi settings over to Android as
 * intents. Start restores the stored rating through GiveRating, the same path a new one takes. The
 * intent methods build their Intent through the Java bridge and pass it to StartFromActivity; they
 * do nothing when the run has no services. Visit needs no bridge and opens its link through the
 * Device.
 */
#include "game/menus/RateUs.h"

#include "game/gameplay/core/GameplayHelpers.h"
#include "platform/ui/Image.h"
#include "services/Services.h"

using namespace gamecore;

namespace {

constexpr const char* kIntent = "android.content.Intent";

// The bridge of the run, when it has services.
services::AndroidBridge* Bridge(platform::World& world) {
  auto* s = services::Services::Of(world);
  return s ? &s->android() : nullptr;
}

// The bridge returns a variant; a value that is not a string becomes an empty string here and does
// not throw.
std::string IntentConstant(services::AndroidBridge& bridge, const char* name) {
  auto value = bridge.GetStatic(kIntent, name);
  auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

void StartFromActivity(services::AndroidBridge& bridge, services::JavaValue intent) {
  auto activity = bridge.GetStatic(services::AndroidBridge::kPlayerActivityClass, "currentActivity");
  auto* host = std::get_if<std::shared_ptr<services::JavaObject>>(&activity);
  // Two cases end here: the value is no Java object at all, or it is an object pointer that is
  // null.
  if (!host || !*host) return;
  bridge.Call(*host, "startActivity", {std::move(intent)});
}

}  // namespace

void RateUs::Register(platform::TypeBuilder<RateUs>& t) {
  t.Field("stars", &RateUs::stars)
      .Field("ThanksBtn", &RateUs::ThanksBtn)
      .Field("VisitBtn", &RateUs::VisitBtn)
      .Field("rating", &RateUs::rating)
      .Field("ActiveSprite", &RateUs::ActiveSprite)
      .Field("DullSprite", &RateUs::DullSprite)
      .Field("RateUsLink", &RateUs::RateUsLink)
      .Field("supportEmail", &RateUs::supportEmail);
  t.Op<&RateUs::GiveRating>("GiveRating")
      .Op<&RateUs::Visit>("Visit")
      .Op<&RateUs::Email>("Email")
      .Op<&RateUs::ShareGameButton>("ShareGameButton")
      .Op<&RateUs::OpenWiFiSettings>("OpenWiFiSettings");
}
PLATFORM_REGISTER_COMPONENT(RateUs);
PLATFORM_REGISTER_COMPONENT(RateScript);

void RateUs::Start() {
  rating = GetPref(world(), "Rating");
  GiveRating(rating);
}

// A rating below 1 is stored but leaves stars and buttons as they are.
void RateUs::GiveRating(int r) {
  if (r >= 1) {
    for (size_t i = 0; i < stars.size(); ++i) {
      if (!stars[i]) continue;
      stars[i]->sprite = DullSprite;
      // Star i stands for i + 1 points, so a rating of 3 lights entries 0, 1 and 2. Unset entries
      // are skipped without shifting the count.
      if (static_cast<int>(i) + 1 <= r) stars[i]->sprite = ActiveSprite;
    }
    // Exactly one of the two buttons is shown: ThanksBtn for 1 to 3, VisitBtn from 4 up.
    Show(ThanksBtn, r < 4);
    Show(VisitBtn, r >= 4);
  }
  rating = r;
  SetPref(world(), "Rating", r);
}

void RateUs::Visit() {
  if (!IsOnline(world())) return;
  if (auto* device = world().Get<platform::Device>()) device->OpenURL(RateUsLink);
}

void RateUs::Email() { SendEmail(supportEmail, kFeedbackSubject, kFeedbackBody); }

void RateUs::SendEmail(std::string emailAddress, std::string emailTitle, std::string emailBody) {
  services::AndroidBridge* bridge = Bridge(world());
  if (!bridge) return;
  auto intent = bridge->New(kIntent, {IntentConstant(*bridge, "ACTION_SENDTO")});
  if (!intent) return;
  // The bare "mailto:" address makes Android offer mail apps; the recipient travels in EXTRA_EMAIL
  // below.
  auto uri = bridge->CallStatic("android.net.Uri", "parse", {std::string("mailto:")});
  bridge->Call(intent, "setData", {uri});
  bridge->Call(intent, "putExtra", {IntentConstant(*bridge, "EXTRA_SUBJECT"), std::move(emailTitle)});
  // Android reads EXTRA_EMAIL as an array of strings, so even a single address goes in a vector.
  bridge->Call(intent, "putExtra",
               {IntentConstant(*bridge, "EXTRA_EMAIL"), std::vector<std::string>{std::move(emailAddress)}});
  bridge->Call(intent, "putExtra", {IntentConstant(*bridge, "EXTRA_TEXT"), std::move(emailBody)});
  StartFromActivity(*bridge, intent);
}

void RateUs::ShareGameButton() {
  services::AndroidBridge* bridge = Bridge(world());
  if (!bridge) return;
  auto intent = bridge->New(kIntent);
  if (!intent) return;
  bridge->Call(intent, "setAction", {IntentConstant(*bridge, "ACTION_SEND")});
  bridge->Call(intent, "putExtra", {IntentConstant(*bridge, "EXTRA_TEXT"), std::string(kShareSentence) + "\n" + RateUsLink});
  bridge->Call(intent, "setType", {std::string("text/plain")});
  // The chooser wraps the share intent, and it is the chooser that gets started.
  auto chooser = bridge->CallStatic(kIntent, "createChooser", {intent, std::string(kShareTitle)});
  StartFromActivity(*bridge, chooser);
}

void RateUs::OpenWiFiSettings() {
  services::AndroidBridge* bridge = Bridge(world());
  if (!bridge) return;
  // This action is written out because it belongs to Android's Settings class, while
  // IntentConstant reads only from Intent.
  auto intent = bridge->New(kIntent, {std::string("android.settings.WIFI_SETTINGS")});
  if (intent) StartFromActivity(*bridge, intent);
}
