/*
 * Imitates the few Android classes the game talks to, by matching class and method names as text
 * and keeping the results in JavaObject instances. Objects come from New, CallStatic or GetStatic,
 * are changed through Call, and reach StartActivity when Call gets "startActivity" on the
 * activity. That records and logs the intent and, with the hand-off switched on, turns mail into a
 * link and shared text into a clipboard entry. Requests that match nothing end in Bad, which logs
 * and yields an empty value.
 */
#include "services/android/AndroidBridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <thread>

#include "platform/core/Log.h"

// POSIX leaves this declaration to the program. It is passed on at the spawn so that xdg-open runs
// with the same environment as the game.
extern char** environ;

namespace services {
namespace {

constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kUri = "android.net.Uri";
constexpr std::string_view kActivity = "android.app.Activity";

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kIntentConstants{{
    {"ACTION_SENDTO", "android.intent.action.SENDTO"},
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"ACTION_VIEW", "android.intent.action.VIEW"},
    {"ACTION_CHOOSER", "android.intent.action.CHOOSER"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_EMAIL", "android.intent.extra.EMAIL"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    {"EXTRA_INTENT", "android.intent.extra.INTENT"},
    {"EXTRA_TITLE", "android.intent.extra.TITLE"},
}};

// An empty result means the name is unknown, and GetStatic relies on that, so no entry in the
// table may have an empty value.
std::string_view Constant(std::string_view name) {
  for (auto& [n, v] : kIntentConstants)
    if (n == name) return v;
  return {};
}

// Null covers both a missing argument and one of another type, so callers need a single test. The
// pointer refers into `args` and lives no longer than it.
const std::string* Text(const std::vector<JavaValue>& args, size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// The class name must match exactly; there is no notion of subclasses. A null object is rejected
// like one of the wrong class.
std::shared_ptr<JavaObject> Object(const std::vector<JavaValue>& args, size_t i, std::string_view className) {
  if (i >= args.size()) return nullptr;
  auto* o = std::get_if<std::shared_ptr<JavaObject>>(&args[i]);
  return o && *o && (*o)->className() == className ? *o : nullptr;
}

JavaValue Bad(std::string_view what) {
  platform::Log::Error("Android bridge: " + std::string(what));
  return {};
}

const JavaValue* Extra(const JavaObject& intent, std::string_view key) {
  for (auto& [k, v] : intent.extras)
    if (k == key) return &v;
  return nullptr;
}

// A missing extra and one that is not text both read as empty, which MailtoLink then leaves out of
// the link.
std::string ExtraText(const JavaObject& intent, std::string_view key) {
  const JavaValue* v = Extra(intent, key);
  auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string();
}

// Nested intents are written out in full through IntentToJson, so a logged chooser shows its
// target. Other objects appear only as their class name.
nlohmann::json ValueToJson(const JavaValue& v) {
  return std::visit(
      [](const auto& x) -> nlohmann::json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<T, std::shared_ptr<JavaObject>>)
          return x ? (x->className() == kIntent ? IntentToJson(*x) : nlohmann::json(x->className())) : nullptr;
        else
          return x;
      },
      v);
}

}  // namespace

nlohmann::json IntentToJson(const JavaObject& intent) {
  // Starting from an explicit object makes an intent without extras print {} instead of null.
  nlohmann::json extras = nlohmann::json::object();
  for (auto& [k, v] : intent.extras) extras[k] = ValueToJson(v);
  return {{"action", intent.action}, {"type", intent.type}, {"data", intent.data}, {"extras", extras}};
}

nlohmann::json StartedIntent::ToJson() const {
  JavaObject o{std::string(kIntent)};
  o.action = action;
  o.type = type;
  o.data = data;
  o.extras = extras;
  return IntentToJson(o);
}

// An Intent can be built from nothing, from an action, or from an action and a Uri. Uri objects
// come from CallStatic "parse" instead, and the activity from GetStatic.
std::shared_ptr<JavaObject> SimulatedAndroid::New(std::string_view className, std::vector<JavaValue> args) {
  if (className == kIntent) {
    auto intent = std::make_shared<JavaObject>(std::string(kIntent));
    if (args.empty()) return intent;
    if (const std::string* action = Text(args, 0)) {
      intent->action = *action;
      if (args.size() == 1) return intent;
      if (auto uri = Object(args, 1, kUri); uri && args.size() == 2) {
        intent->data = uri->uri;
        return intent;
      }
    }
    Bad("no constructor of android.content.Intent takes these arguments");
    return nullptr;
  }
  Bad("cannot create an object of class '" + std::string(className) + "'");
  return nullptr;
}

JavaValue SimulatedAndroid::GetStatic(std::string_view className, std::string_view field) {
  if (className == kIntent) {
    std::string_view value = Constant(field);
    if (!value.empty()) return std::string(value);
  } else if (className == kPlayerActivityClass && field == "currentActivity") {
    return activity_;
  }
  return Bad("no static field '" + std::string(field) + "' on '" + std::string(className) + "'");
}

// A known method with unsuitable arguments falls through to the last line, while an unknown one is
// reported in the else branch, so the log tells the two apart.
JavaValue SimulatedAndroid::CallStatic(std::string_view className, std::string_view method,
                                       std::vector<JavaValue> args) {
  if (className == kUri && method == "parse") {
    if (const std::string* text = Text(args, 0); text && args.size() == 1) {
      auto uri = std::make_shared<JavaObject>(std::string(kUri));
      uri->uri = *text;
      return uri;
    }
  } else if (className == kIntent && method == "createChooser") {
    auto target = Object(args, 0, kIntent);
    const std::string* title = Text(args, 1);
    if (target && title && args.size() == 2) {
      auto chooser = std::make_shared<JavaObject>(std::string(kIntent));
      chooser->action = std::string(Constant("ACTION_CHOOSER"));
      // The chooser shares the target instead of copying it, so a later change to the target shows
      // through the chooser too.
      chooser->extras.emplace_back(std::string(Constant("EXTRA_INTENT")), target);
      chooser->extras.emplace_back(std::string(Constant("EXTRA_TITLE")), *title);
      return chooser;
    }
  } else {
    return Bad("no static operation '" + std::string(method) + "' on '" + std::string(className) + "'");
  }
  return Bad("'" + std::string(className) + "." + std::string(method) + "' does not take these arguments");
}

JavaValue SimulatedAndroid::Call(const std::shared_ptr<JavaObject>& object, std::string_view method,
                                 std::vector<JavaValue> args) {
  if (!object) return Bad("call of '" + std::string(method) + "' on a null object");
  const std::string& cls = object->className();
  auto wrong = [&] { return Bad("'" + cls + "." + std::string(method) + "' does not take these arguments"); };
  if (cls == kIntent) {
    if (method == "setAction" || method == "setType") {
      const std::string* text = Text(args, 0);
      if (!text || args.size() != 1) return wrong();
      (method == "setAction" ? object->action : object->type) = *text;
      // Setters return the same object, so calls can be chained as with the Java class.
      return object;
    }
    if (method == "setData") {
      auto uri = Object(args, 0, kUri);
      if (!uri || args.size() != 1) return wrong();
      object->data = uri->uri;
      return object;
    }
    if (method == "putExtra") {
      const std::string* key = Text(args, 0);
      // An empty value is what a failed bridge call returns, so refusing it here keeps such a
      // failure from being stored as an extra.
      if (!key || args.size() != 2 || std::holds_alternative<std::monostate>(args[1])) return wrong();
      // Keys stay unique: putting "k" twice leaves one entry, with the second value in the first
      // one's position.
      for (auto& [k, v] : object->extras)
        if (k == *key) {
          v = args[1];
          return object;
        }
      object->extras.emplace_back(*key, args[1]);
      return object;
    }
    if (method == "getAction") return object->action;
    if (method == "getType") return object->type;
  } else if (cls == kUri) {
    if (method == "toString") return object->uri;
  } else if (cls == kActivity) {
    if (method == "startActivity") {
      auto intent = Object(args, 0, kIntent);
      if (!intent || args.size() != 1) return wrong();
      StartActivity(*intent);
      return {};
    }
  }
  return Bad("no operation '" + std::string(method) + "' on '" + cls + "'");
}

void SimulatedAndroid::StartActivity(const JavaObject& intent) {
  // Recorded before any decision about the desktop, so Started() also lists intents that go no
  // further.
  started_.push_back({intent.action, intent.type, intent.data, intent.extras});
  platform::Log::Info("Android bridge: started " + IntentToJson(intent).dump());
  if (intent.action == "android.settings.WIFI_SETTINGS") {
    platform::Log::Info("Android bridge: the Wi-Fi settings have no desktop counterpart");
    return;
  }
  if (desktopHandoff_) HandToDesktop(intent);
}

// Mail becomes a mailto: link for the desktop's mail program; a shared text goes to the clipboard,
// which is where a desktop player pastes it from.
void SimulatedAndroid::HandToDesktop(const JavaObject& intent) {
  const JavaObject* target = &intent;
  // A chooser only wraps the intent that matters, so one level is unwrapped and the rest works on
  // the inner intent.
  if (intent.action == Constant("ACTION_CHOOSER")) {
    const JavaValue* inner = Extra(intent, Constant("EXTRA_INTENT"));
    auto* o = inner ? std::get_if<std::shared_ptr<JavaObject>>(inner) : nullptr;
    if (!o || !*o) return;
    target = o->get();
  }
  std::string link;
  if (target->action == Constant("ACTION_SENDTO") && target->data.starts_with("mailto:")) {
    std::vector<std::string> to;
    if (std::string direct = target->data.substr(7); !direct.empty()) to.push_back(direct);
    if (const JavaValue* v = Extra(*target, Constant("EXTRA_EMAIL")))
      if (auto* list = std::get_if<std::vector<std::string>>(v)) to.insert(to.end(), list->begin(), list->end());
    link = MailtoLink(to, ExtraText(*target, Constant("EXTRA_SUBJECT")), ExtraText(*target, Constant("EXTRA_TEXT")));
  } else if (target->action == Constant("ACTION_SEND") && target->type == "text/plain") {
    copied_.push_back(ExtraText(*target, Constant("EXTRA_TEXT")));
    if (clipboard_) clipboard_(copied_.back());
    platform::Log::Info("Android bridge: the shared text is on the clipboard");
    return;
  } else {
    platform::Log::Info("Android bridge: intent " + target->action + " has no desktop counterpart");
    return;
  }
  handedToDesktop_.push_back(link);
  if (opener_)
    opener_(link);
  else
    OpenWithDesktop(link);
}

std::string SimulatedAndroid::MailtoLink(const std::vector<std::string>& to, std::string_view subject,
                                         std::string_view body) {
  // Works byte by byte, so a space becomes %20 and a two-byte UTF-8 letter becomes two escapes.
  // The unsigned char matters: a negative value would be invalid for isalnum and would index
  // outside the hex digits.
  auto escape = [](std::string_view text, bool address) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
      bool plain = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (address && c == '@');
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  std::string link = "mailto:";
  for (size_t i = 0; i < to.size(); ++i) link += (i ? "," : "") + escape(to[i], true);
  std::string query;
  if (!subject.empty()) query += "subject=" + escape(subject, false);
  // The std::string around "body=" is required, because the conditional yields a plain character
  // pointer and two of those cannot be added.
  if (!body.empty()) query += (query.empty() ? "" : "&") + std::string("body=") + escape(body, false);
  if (!query.empty()) link += "?" + query;
  return link;
}

bool SimulatedAndroid::OpenWithDesktop(const std::string& url) {
  // The prefix test is case-sensitive. It also rejects text starting with a dash, which xdg-open
  // could otherwise take as an option.
  if (!(url.starts_with("mailto:") || url.starts_with("http://") || url.starts_with("https://"))) {
    platform::Log::Warning("Desktop hand-off refused: only mailto:, http: and https: links are opened");
    return false;
  }
  // An argument vector and no shell: nothing in the link is ever interpreted.
  std::string program = "xdg-open";
  // The spawn call wants non-const pointers and a null at the end of the list; by convention the
  // first entry is the program's own name.
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number directly instead of setting errno.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    platform::Log::Warning("Desktop hand-off failed: xdg-open could not be started");
    return false;
  }
  // The child must be waited for or it stays behind as a zombie. A detached thread does that
  // without blocking the caller, and it copies pid because this function returns first. The exit
  // status is dropped, so true means only that xdg-open was started.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace services
