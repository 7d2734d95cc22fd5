#pragma once

#include "platform/core/World.h"
#include "platform/scene/LoadResult.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The build list and the active scene. A load asked for during a frame happens at its end: the
// new scene is built (without callbacks), then every object not kept across loads is disabled and
// destroyed (with its delayed calls, routines and tweens), then the new scene's creation and enable
// callbacks run in hierarchy order; its first-frame callbacks run in the next frame. A scene that
// fails to load leaves the current one as it was and logs the error. Scene files are read once per
// run.
class SceneManager : public WorldSystem {
 public:
  SceneManager(World& world, ProjectSettings settings, std::string assetsDir);
  // The world's scene manager; one with an empty build list if the host made none.
  static SceneManager& Of(World& world);

  // At the end of this frame. False (and an error line) when the scene is not in the build list.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Loads the active scene again by its build index, at the end of this frame.
  bool ReloadActive();
  // At once, outside the frame loop: the host's first scene, tests, benchmarks.
  LoadResult<void> LoadSceneNow(std::string_view name);
  LoadResult<void> LoadSceneNow(int buildIndex);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneIndex() const { return activeIndex_; }
  const ProjectSettings& settings() const { return settings_; }
  const std::string& assetsDir() const { return assetsDir_; }
  // The next load of each scene reads its file again (benchmarks time the read this way).
  void ForgetParsedScenes() { scenes_.clear(); }
  // The last load that failed, if any since the last success.
  const std::optional<LoadError>& lastError() const { return lastError_; }

  // A template by resource path ("LevelsHome/LevelGem" -> assets/resources/LevelsHome/LevelGem.json),
  // parsed once per run.
  LoadResult<TemplateDocument> Template(std::string_view path);
  LoadResult<GameObject*> InstantiateResource(std::string_view path, GameObject* parent);
  // At a world position and rotation, set before its callbacks run.
  LoadResult<GameObject*> InstantiateResource(std::string_view path, Vec3 position, Quat rotation, GameObject* parent);

  // Run after each scene is built and its creation callbacks have run (navigation builds its mesh).
  std::vector<std::function<void(World&)>> OnSceneBuilt;
  // Run when a load asked for during play fails, after the error is logged; the running scene is
  // as it was. Gets the build index that failed and why.
  std::vector<std::function<void(World&, int buildIndex, const LoadError&)>> OnSceneLoadFailed;

 private:
  LoadResult<void> Build(int buildIndex);
  bool Request(int buildIndex);
  LoadOptions Options();
  std::string FullPath(const std::string& relative) const;  // under the assets folder

  World& world_;
  ProjectSettings settings_;
  std::string assetsDir_;
  std::string activeName_;
  int activeIndex_ = -1;
  std::optional<int> requested_;
  std::optional<LoadError> lastError_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> scenes_;  // by file
};

// Object templates by path under assets/resources/.
class Resources {
 public:
  // Builds the template where it places itself (or under `parent`, at its local placement); its
  // callbacks run at once (or when the caller's Construction closes). nullptr, with the error
  // logged, when the template is missing or broken.
  static GameObject* Instantiate(World& world, std::string_view path, GameObject* parent = nullptr);
  // At a world position and rotation (the callbacks see them).
  static GameObject* Instantiate(World& world, std::string_view path, Vec3 position, Quat rotation,
                                 GameObject* parent = nullptr);
};

// The host's start: reads assets/project.json, names the layers, sets the fixed step, loads the
// shared asset files and adds the scene manager. Nothing is added to the world on error.
LoadResult<SceneManager*> SetUpScenes(World& world, const std::string& assetsDir);

}  // namespace platform
