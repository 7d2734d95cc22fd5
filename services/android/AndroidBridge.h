#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace services {

// The bridge to Android classes: objects of named classes, static fields, static and instance
// calls. This build stands in for the classes the game uses: "android.content.Intent",
// "android.net.Uri" and the player activity.

class JavaObject;
using JavaValue =
    std::variant<std::monostate, bool, int, double, std::string, std::vector<std::string>, std::shared_ptr<JavaObject>>;

// An object on the other side: its class and what the stand-in keeps of it.
class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }

  // Intent
  std::string action, type, data;
  std::vector<std::pair<std::string, JavaValue>> extras;
  // Uri
  std::string uri;

 private:
  std::string className_;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  // An unknown class, field or operation (or arguments it does not take) is a logged error and
  // answers nothing (an empty value or a null object).
  virtual std::shared_ptr<JavaObject> New(std::string_view className, std::vector<JavaValue> args = {}) = 0;
  virtual JavaValue GetStatic(std::string_view className, std::string_view field) = 0;
  virtual JavaValue CallStatic(std::string_view className, std::string_view method,
                               std::vector<JavaValue> args = {}) = 0;
  virtual JavaValue Call(const std::shared_ptr<JavaObject>& object, std::string_view method,
                         std::vector<JavaValue> args = {}) = 0;

  // The class whose static "currentActivity" is the host activity.
  static constexpr std::string_view kPlayerActivityClass = "catgame.platform.PlayerActivity";
};

// An intent as it was started.
struct StartedIntent {
  std::string action, type, data;
  std::vector<std::pair<std::string, JavaValue>> extras;
  // {"action": ..., "type": ..., "data": ..., "extras": {key: text, list or intent}}
  nlohmann::json ToJson() const;
};
nlohmann::json IntentToJson(const JavaObject& intent);

class SimulatedAndroid final : public AndroidBridge {
 public:
  using Opener = std::function<void(const std::string& url)>;

  std::shared_ptr<JavaObject> New(std::string_view className, std::vector<JavaValue> args = {}) override;
  JavaValue GetStatic(std::string_view className, std::string_view field) override;
  JavaValue CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args = {}) override;
  JavaValue Call(const std::shared_ptr<JavaObject>& object, std::string_view method,
                 std::vector<JavaValue> args = {}) override;

  // Mail intents also go to the desktop's default handler (as a mailto: link), and a shared
  // text to the clipboard. Off unless the host switches it on.
  void SetDesktopHandoff(bool on) { desktopHandoff_ = on; }
  // Replaces the desktop hand-off (tests); the default runs xdg-open without a shell.
  void SetOpener(Opener opener) { opener_ = std::move(opener); }
  // Where a shared text goes on the desktop (the window puts it on the system clipboard).
  void SetClipboard(Opener clipboard) { clipboard_ = std::move(clipboard); }

  const std::vector<StartedIntent>& Started() const { return started_; }
  const std::vector<std::string>& HandedToDesktop() const { return handedToDesktop_; }
  // The texts shared to the desktop's clipboard, in order.
  const std::vector<std::string>& Copied() const { return copied_; }

  // "mailto:a@b.c?subject=...&body=..." with every reserved character escaped.
  static std::string MailtoLink(const std::vector<std::string>& to, std::string_view subject, std::string_view body);
  // Runs xdg-open with the link as its one argument (no shell); only mailto:, http: and https:.
  static bool OpenWithDesktop(const std::string& url);

 private:
  void StartActivity(const JavaObject& intent);
  void HandToDesktop(const JavaObject& intent);

  bool desktopHandoff_ = false;
  Opener opener_;
  Opener clipboard_;
  std::vector<std::string> copied_;
  std::vector<StartedIntent> started_;
  std::vector<std::string> handedToDesktop_;
  std::shared_ptr<JavaObject> activity_ = std::make_shared<JavaObject>("android.app.Activity");
};

}  // namespace services
