/*
 * Drives the Android bridge as the game would, by class, field and method names, and checks what
 * the simulated Android makes of it. The helpers SendEmail and Share build an intent step by step
 * and finish with startActivity; what was started can then be read from Started() in call order.
 * With the desktop hand-off on, a mail also becomes a link given to the opener and a share goes to
 * the clipboard. Calls the bridge cannot carry out give an empty value, log an error and start
 * nothing.
 */
#include "ServicesTestSupport.h"
#include "platform/core/Log.h"

namespace servicestest {
namespace {

using namespace services;

constexpr const char* kIntent = "android.content.Intent";

class AndroidBridgeTest : public ::testing::Test {
 protected:
  AndroidBridgeTest() : android(h.services.simulatedAndroid()), bridge(h.services.android()) {
    // Links handed to the desktop are collected in opened, so a test can compare them as text.
    android.SetOpener([this](const std::string& url) { opened.push_back(url); });
  }

  // std::get throws when the bridge answers with the empty value, so a misspelt field name fails
  // the test at once.
  std::string Static(const char* field) { return std::get<std::string>(bridge.GetStatic(kIntent, field)); }
  std::shared_ptr<JavaObject> Activity() {
    return std::get<std::shared_ptr<JavaObject>>(
        bridge.GetStatic(AndroidBridge::kPlayerActivityClass, "currentActivity"));
  }

  // The feedback mail, built as the rating dialog builds it.
  void SendEmail(const std::string& address, const std::string& subject, const std::string& body) {
    // The URI is a bare "mailto:" and the recipient travels as an extra. The intent is complete
    // before startActivity, which is the last call.
    auto intent = bridge.New(kIntent, {Static("ACTION_SENDTO")});
    auto uri = bridge.CallStatic("android.net.Uri", "parse", {std::string("mailto:")});
    bridge.Call(intent, "setData", {uri});
    bridge.Call(intent, "putExtra", {Static("EXTRA_SUBJECT"), subject});
    // The address goes in as a list of texts, which is why the recorded JSON shows an array even
    // for a single recipient.
    bridge.Call(intent, "putExtra", {Static("EXTRA_EMAIL"), std::vector<std::string>{address}});
    bridge.Call(intent, "putExtra", {Static("EXTRA_TEXT"), body});
    bridge.Call(Activity(), "startActivity", {intent});
  }
  void Share(const std::string& text) {
    auto intent = bridge.New(kIntent);
    bridge.Call(intent, "setAction", {Static("ACTION_SEND")});
    bridge.Call(intent, "putExtra", {Static("EXTRA_TEXT"), text});
    bridge.Call(intent, "setType", {std::string("text/plain")});
    // The chooser is a second intent that carries the first one, and it is the chooser that gets
    // started.
    JavaValue chooser =
        bridge.CallStatic(kIntent, "createChooser", {intent, std::string("Share Game With Friends...")});
    bridge.Call(Activity(), "startActivity", {chooser});
  }

  // Has to stay above the two references: members are initialised in the order they are declared,
  // and both are bound to services of this harness.
  Harness h;
  SimulatedAndroid& android;
  AndroidBridge& bridge;
  std::vector<std::string> opened;
  platform::LogCapture log;
};

TEST_F(AndroidBridgeTest, TheFeedbackMailIsRecordedAsStarted) {
  SendEmail("support@example.com", "Marvoly Feedback", "Please Type Your Feedback!");
  ASSERT_EQ(android.Started().size(), 1u);
  const StartedIntent& mail = android.Started()[0];
  EXPECT_EQ(mail.action, "android.intent.action.SENDTO");
  EXPECT_EQ(mail.data, "mailto:");
  // The extras are compared as a whole, so an additional one would fail too.
  EXPECT_EQ(mail.ToJson()["extras"], nlohmann::json::parse(R"({"android.intent.extra.SUBJECT": "Marvoly Feedback",
                                      "android.intent.extra.EMAIL": ["support@example.com"],
                                      "android.intent.extra.TEXT": "Please Type Your Feedback!"})"));
  EXPECT_TRUE(opened.empty()) << "the desktop hand-off is off unless the host turns it on";
}

TEST_F(AndroidBridgeTest, TheShareGoesThroughAChooser) {
  Share("Check this.\nhttps://example.com/store");
  ASSERT_EQ(android.Started().size(), 1u);
  nlohmann::json chooser = android.Started()[0].ToJson();
  EXPECT_EQ(chooser["action"], "android.intent.action.CHOOSER");
  EXPECT_EQ(chooser["extras"]["android.intent.extra.TITLE"], "Share Game With Friends...");
  // The shared intent is found inside the chooser's record, written out as an object of its own.
  nlohmann::json inner = chooser["extras"]["android.intent.extra.INTENT"];
  EXPECT_EQ(inner["action"], "android.intent.action.SEND");
  EXPECT_EQ(inner["type"], "text/plain");
  EXPECT_EQ(inner["extras"]["android.intent.extra.TEXT"], "Check this.\nhttps://example.com/store");
}

TEST_F(AndroidBridgeTest, TheDesktopGetsMailAsAMailtoLinkTheShareOnTheClipboardButNotTheWifiSettings) {
  // Switched on before anything is started; the first test shows that without it a mail opens no
  // link.
  android.SetDesktopHandoff(true);
  std::vector<std::string> clipboard;
  android.SetClipboard([&](const std::string& text) { clipboard.push_back(text); });
  SendEmail("support@example.com", "Marvoly Feedback", "Please Type Your Feedback!");
  Share("Play it & see;\nhttps://example.com/store?id=1");
  bridge.Call(Activity(), "startActivity", {bridge.New(kIntent, {std::string("android.settings.WIFI_SETTINGS")})});
  // The recipient from the extras is placed in the link, and spaces are written as %20, not as a
  // plus sign.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "mailto:support@example.com?subject=Marvoly%20Feedback&body=Please%20Type%20Your%20Feedback%21"}));
  // The clipboard gets the text unescaped, with its line break and ampersand intact.
  EXPECT_EQ(clipboard, (std::vector<std::string>{"Play it & see;\nhttps://example.com/store?id=1"}));
  EXPECT_EQ(android.Copied(), clipboard);
  // All three intents are recorded, including the Wi-Fi settings that the desktop cannot show.
  ASSERT_EQ(android.Started().size(), 3u);
  EXPECT_EQ(android.Started()[2].action, "android.settings.WIFI_SETTINGS");
  EXPECT_TRUE(log.Contains("Android bridge: the Wi-Fi settings have no desktop counterpart"));
}

// Whatever the game puts in a mail, the link carries it escaped: nothing can end the argument or
// add a header.
TEST(MailtoLink, EscapesEverythingButPlainCharacters) {
  // Addresses are joined by a plain comma, and "@" stays readable. In the subject "&" becomes %26
  // and "=" becomes %3D, so "s&t=u" remains one value instead of opening a second field.
  EXPECT_EQ(SimulatedAndroid::MailtoLink({"a@b.c", "x y@z"}, "s&t=u", "\"$(rm -rf ~)\"`;|"),
            "mailto:a@b.c,x%20y@z?subject=s%26t%3Du&body=%22%24%28rm%20-rf%20~%29%22%60%3B%7C");
  // Empty parts are left out altogether, together with the question mark.
  EXPECT_EQ(SimulatedAndroid::MailtoLink({}, "", ""), "mailto:");
}

TEST(DesktopHandoff, RefusesOtherSchemesAndEmptyLinks) {
  platform::LogCapture log;
  // The last entry differs from an accepted link by its capital letter: schemes are matched in
  // lower case.
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "Mailto:x"})
    EXPECT_FALSE(SimulatedAndroid::OpenWithDesktop(url)) << url;
  EXPECT_EQ(log.Count("Desktop hand-off refused: only mailto:, http: and https: links are opened"), 5);
}

TEST_F(AndroidBridgeTest, UnknownClassesOperationsAndArgumentsAreLoggedAndStartNothing) {
  EXPECT_EQ(bridge.New("android.app.Nothing"), nullptr);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.GetStatic(kIntent, "ACTION_DANCE")));
  // The class and method exist here; the argument is at fault, a number where a text is needed.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.CallStatic("android.net.Uri", "parse", {1})));
  auto intent = bridge.New(kIntent);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.Call(intent, "putExtra", {std::string("only a key")})));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.Call(Activity(), "startActivity", {std::string("x")})));
  // A null object is treated like the other bad calls: an empty value and a logged error.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.Call(nullptr, "setAction", {std::string("x")})));
  EXPECT_TRUE(android.Started().empty());
  int errors = 0;
  for (auto& line : log.Lines())
    errors += line.level == platform::LogLevel::Error && line.text.starts_with("Android bridge: ");
  // One error for each of the six bad calls above. The valid ones between them, New and
  // Activity(), must add none.
  EXPECT_EQ(errors, 6);
}

TEST_F(AndroidBridgeTest, IntentOperationsChainAndReplaceExtras) {
  auto intent = bridge.New(kIntent);
  JavaValue same = bridge.Call(intent, "setAction", {Static("ACTION_SEND")});
  // Comparing shared pointers compares the objects' addresses: the call returns the very intent it
  // changed, not a copy.
  EXPECT_EQ(std::get<std::shared_ptr<JavaObject>>(same), intent);
  bridge.Call(intent, "putExtra", {Static("EXTRA_TEXT"), std::string("one")});
  bridge.Call(intent, "putExtra", {Static("EXTRA_TEXT"), std::string("two")});
  // The key is the same both times, so the second value takes the place of the first instead of
  // adding an entry.
  ASSERT_EQ(intent->extras.size(), 1u);
  EXPECT_EQ(std::get<std::string>(intent->extras[0].second), "two");
  EXPECT_EQ(std::get<std::string>(bridge.Call(intent, "getAction")), "android.intent.action.SEND");
}

}  // namespace
}  // namespace servicestest
