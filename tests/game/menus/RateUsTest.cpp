// The rating dialog: stars and buttons by the rating, "Rating" restored at the first frame, the
// store link only online, and the mail, share and Wi-Fi intents as Android receives them.
#include "menus/MenuTestWorld.h"

#include "game/menus/RateUs.h"
#include "services/Services.h"

#include <gtest/gtest.h>

namespace menutest {
namespace {

// The stored rating, the services and the dialog's fields are all set before the dialog is
// activated, because the rating is restored in the first frame that the constructor steps. Tests
// therefore start from a dialog that has already restored it.
struct RateDialog {
  explicit RateDialog(int stored = 0) {
    m.prefs->SetInt("Rating", stored);
    services::ServicesOptions so;
    so.remoteConfig.source = "";
    so.remoteConfig.cacheDir = "";
    svc = &services::Services::Install(m.world, std::move(so));
    dialog = m.Object("RateUs", nullptr, false);
    rate = dialog->AddComponent<RateUs>();
    rate->ActiveSprite = lit;
    rate->DullSprite = dull;
    for (int i = 0; i < 5; ++i) {
      auto* star = m.ImageOn("Star" + std::to_string(i + 1), dialog);
      // A third sprite, neither lit nor dull, lets Stars() tell an untouched star from a dimmed
      // one.
      star->sprite = asBuilt;
      rate->stars.push_back(star);
    }
    rate->ThanksBtn = thanks = m.Object("Thanks", dialog, false);
    rate->VisitBtn = visit = m.Object("Visit", dialog, false);
    rate->RateUsLink = "https://store.example/cat";
    rate->supportEmail = "help@example.com";
    dialog->SetActive(true);
    m.world.Step(0.1f);  // its first frame
  }
  // One character per star: '*' lit, '.' dull, '?' any other sprite. Sprites are compared by
  // pointer, so a new sprite of the same name would read as '?'.
  std::string Stars() const {
    std::string out;
    for (auto& s : rate->stars) out += s->sprite == lit ? '*' : s->sprite == dull ? '.' : '?';
    return out;
  }

  MenuWorld m;
  services::Services* svc;
  std::shared_ptr<platform::Sprite> lit = SpriteNamed("Lit"), dull = SpriteNamed("Dull"), asBuilt = SpriteNamed("AsBuilt");
  platform::GameObject *dialog, *thanks, *visit;
  RateUs* rate;
};

TEST(RateUs, StarsAndButtonsFollowTheRating) {
  struct Case {
    std::vector<int> presses;
    std::string stars;
    bool thanks, visit;
  };
  // The buttons change over between 3 and 4: up to 3 shows thanks, from 4 the store button. A
  // rating of 9 lights the five stars there are.
  const Case cases[] = {
      {{3}, "***..", true, false},
      {{4}, "****.", false, true},
      {{5, 2}, "**...", true, false},  // lowering dims the stars above and swaps the buttons
      {{9}, "*****", false, true},
  };
  for (const Case& c : cases) {
    RateDialog d;
    for (int r : c.presses) d.rate->GiveRating(r);
    EXPECT_EQ(d.Stars(), c.stars);
    EXPECT_EQ(d.thanks->activeSelf(), c.thanks);
    EXPECT_EQ(d.visit->activeSelf(), c.visit);
    // The last press is stored as given, so 9 stays 9 in the preference.
    EXPECT_EQ(d.m.Pref("Rating"), c.presses.back());
  }
}

// A stored 0 counts as never rated: the stars keep their own sprites and both buttons stay hidden.
// A stored 4 gives the same picture as pressing 4.
TEST(RateUs, TheRatingIsRestoredAtTheFirstFrameAndNeverRatedLeavesTheDialogAsBuilt) {
  RateDialog fresh;
  EXPECT_EQ(fresh.Stars(), "?????");
  EXPECT_FALSE(fresh.thanks->activeSelf());
  EXPECT_FALSE(fresh.visit->activeSelf());
  EXPECT_EQ(fresh.m.Pref("Rating"), 0);
  RateDialog returning(4);
  EXPECT_EQ(returning.Stars(), "****.");
  EXPECT_TRUE(returning.visit->activeSelf());
  EXPECT_EQ(returning.rate->rating, 4);
}

// Carrier data is enough to open the link. The list holds one entry at the end, so the press made
// offline was dropped and not kept for later.
TEST(RateUs, TheStoreButtonOpensTheLinkOnlyOnline) {
  RateDialog d;
  d.m.device->SetReachability(platform::Reachability::NotReachable);
  d.rate->Visit();
  EXPECT_TRUE(d.m.device->requestedUrls().empty());
  d.m.device->SetReachability(platform::Reachability::CarrierData);
  d.rate->Visit();
  EXPECT_EQ(d.m.device->requestedUrls(), (std::vector<std::string>{"https://store.example/cat"}));
}

TEST(RateUs, TheMailCarriesOneRecipientTheSubjectAndTheBodyWithoutAChooser) {
  RateDialog d;
  d.rate->Email();
  // The count is asserted before the first entry is read, since a fatal check ends the test before
  // an index into an empty list.
  ASSERT_EQ(d.svc->simulatedAndroid().Started().size(), 1u);
  nlohmann::json mail = d.svc->simulatedAndroid().Started()[0].ToJson();
  EXPECT_EQ(mail["action"], "android.intent.action.SENDTO");
  EXPECT_EQ(mail["data"], "mailto:");
  // Android expects the recipients as an array of strings, even for one address.
  EXPECT_EQ(mail["extras"]["android.intent.extra.EMAIL"], nlohmann::json::array({"help@example.com"}));
  EXPECT_EQ(mail["extras"]["android.intent.extra.SUBJECT"], "Marvoly Feedback");
  EXPECT_EQ(mail["extras"]["android.intent.extra.TEXT"], "Please Type Your Feedback!");
}

// Both intents land in one list in the order they were started: the chooser first, then the Wi-Fi
// settings.
TEST(RateUs, TheShareIsTheSentenceALineBreakAndTheStoreLinkThroughAChooser) {
  RateDialog d;
  d.rate->ShareGameButton();
  d.rate->OpenWiFiSettings();
  const auto& started = d.svc->simulatedAndroid().Started();
  ASSERT_EQ(started.size(), 2u);
  nlohmann::json chooser = started[0].ToJson();
  EXPECT_EQ(chooser["action"], "android.intent.action.CHOOSER");
  EXPECT_EQ(chooser["extras"]["android.intent.extra.TITLE"], "Share Game With Friends...");
  // The chooser only wraps the share. The text and its type sit in the intent nested in its
  // extras.
  nlohmann::json inner = chooser["extras"]["android.intent.extra.INTENT"];
  EXPECT_EQ(inner["action"], "android.intent.action.SEND");
  EXPECT_EQ(inner["type"], "text/plain");
  EXPECT_EQ(inner["extras"]["android.intent.extra.TEXT"],
            "Check out This Amazing Game. I played it and Enjoyed it. You have to try this now...\n"
            "https://store.example/cat");
  EXPECT_EQ(started[1].action, "android.settings.WIFI_SETTINGS");
}

}  // namespace
}  // namespace menutest
