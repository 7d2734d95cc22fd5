// Every run's answer to a scene that cannot be loaded during play (a damaged or missing file): the
// running scene stays, and a notice over it tells the player and offers the ways on, the running
// scene again from its start, or the menu. Without it the player would wait on a loading panel
// for good, the reason only in the log.
#include "host/Run.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace host {

// The notice's own component, on the template assets/resources/System/SceneLoadNotice.
class SceneLoadNotice : public platform::Component {
 public:
  platform::Ref<platform::Text> message;
  platform::Ref<platform::Text> detail;
  platform::Ref<platform::GameObject> menuButton;
  platform::Ref<platform::RectTransform> goOnButton;

  static constexpr std::string_view kTemplate = "System/SceneLoadNotice";
  static constexpr std::string_view kMenu = "MainMenu";

  void Show(const std::string& failedScene, const platform::LoadError& error) {
    if (message) message->SetText(fmt::format("\"{}\" could not be loaded.", failedScene));
    if (detail) detail->SetText(error.Message());
    // The menu is a way on only when it is not the scene that failed or the one running.
    auto& scenes = platform::SceneManager::Of(world());
    bool menuHelps = failedScene != kMenu && scenes.activeSceneName() != kMenu && scenes.settings().BuildIndexOf(kMenu) >= 0;
    if (menuButton) menuButton->SetActive(menuHelps);
    // Alone, Go on takes the middle of the card.
    if (goOnButton && !menuHelps) goOnButton->anchoredPosition.x = 0;
  }

  // The running scene again, from its start.
  void GoOn() {
    platform::Log::Info("SceneLoadNotice: going on from the running scene");
    gameObject().SetActive(false);
    if (!platform::SceneManager::Of(world()).ReloadActive()) world().Destroy(&gameObject());
  }

  void ToMenu() {
    platform::Log::Info("SceneLoadNotice: going to the menu");
    gameObject().SetActive(false);
    if (!platform::SceneManager::Of(world()).LoadScene(kMenu)) GoOn();
  }

  static void Register(platform::TypeBuilder<SceneLoadNotice>& t) {
    t.Field("message", &SceneLoadNotice::message)
        .Field("detail", &SceneLoadNotice::detail)
        .Field("menuButton", &SceneLoadNotice::menuButton)
        .Field("goOnButton", &SceneLoadNotice::goOnButton)
        .Op<&SceneLoadNotice::GoOn>("GoOn")
        .Op<&SceneLoadNotice::ToMenu>("ToMenu");
  }
};
PLATFORM_REGISTER_COMPONENT(SceneLoadNotice);

namespace {

void ShowNotice(platform::World& world, int buildIndex, const platform::LoadError& error) {
  auto& scenes = platform::SceneManager::Of(world);
  const auto& list = scenes.settings().buildList;
  std::string name = buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) ? list[buildIndex].name : "?";
  // One notice at a time: a second failure while it shows only updates it.
  SceneLoadNotice* notice = nullptr;
  for (auto* shown : world.FindObjectsOfType<SceneLoadNotice>(false)) notice = shown;
  if (!notice) {
    platform::GameObject* made = platform::Resources::Instantiate(world, SceneLoadNotice::kTemplate);
    notice = made ? made->GetComponent<SceneLoadNotice>() : nullptr;
  }
  if (!notice) return;  // the notice's own file is broken too; the log says so
  notice->Show(name, error);
  platform::Log::Warningf("SceneLoadNotice: \"{}\" could not be loaded; the player may go on from \"{}\"", name,
                          scenes.activeSceneName());
}

void SetUpNotice(platform::World& world, const RunConfig&) {
  if (auto* scenes = world.Get<platform::SceneManager>()) scenes->OnSceneLoadFailed.push_back(ShowNotice);
}

const bool kSceneLoadNotice = [] {
  AddRunSetup(SetUpNotice);
  return true;
}();

}  // namespace
}  // namespace host
