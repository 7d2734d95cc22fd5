/*
 * Swaps the world's scene for one from the project's build list and places templates into the
 * running scene. SetUpScenes reads the project settings and registers the manager on the world. A
 * deferred load passes through Request to the end of the frame and then Build, while LoadSceneNow
 * goes straight to Build. Parsed scenes and templates are cached, and assets are read into a
 * staged copy that replaces the world's store only on success. Resources wraps the template path
 * for callers that want a pointer and a logged error.
 */
#include "platform/scene/SceneManager.h"

#include "platform/scene/AssetKinds.h"
#include "platform/scene/Json.h"

namespace platform {

SceneManager::SceneManager(World& world, ProjectSettings settings, std::string assetsDir)
    : world_(world), settings_(std::move(settings)), assetsDir_(std::move(assetsDir)) {}

// Without a registered manager this adds one with default settings and no assets directory, so
// template paths resolve against the working directory. SetUpScenes then refuses the same world,
// so it has to run first.
SceneManager& SceneManager::Of(World& world) {
  if (auto* s = world.Get<SceneManager>()) return *s;
  return world.AddSystem<SceneManager>(world, ProjectSettings{}, std::string());
}

std::string SceneManager::FullPath(const std::string& relative) const {
  return assetsDir_.empty() ? relative : assetsDir_ + "/" + relative;
}

// The result points into settings_ and captures this, so it must not outlive the manager. An empty
// tag list leaves tags null, which turns the tag check off.
LoadOptions SceneManager::Options() {
  LoadOptions o;
  if (!settings_.tags.empty()) o.tags = &settings_.tags;
  o.templates = [this](std::string_view path) { return Template(path); };
  return o;
}

bool SceneManager::LoadScene(std::string_view name) {
  int index = settings_.BuildIndexOf(name);
  if (index < 0) {
    Log::Errorf("LoadScene: no scene named '{}' in the build list", name);
    return false;
  }
  return Request(index);
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(settings_.buildList.size())) {
    Log::Errorf("LoadScene: no scene at build index {}", buildIndex);
    return false;
  }
  return Request(buildIndex);
}

bool SceneManager::ReloadActive() {
  if (activeIndex_ < 0) {
    Log::Error("ReloadActive: no active scene in the build list");
    return false;
  }
  return Request(activeIndex_);
}

// Returns true once the load is queued, not once it has succeeded; failures surface later through
// OnSceneLoadFailed. Requests for 2 and then 0 in one frame queue one callback, which builds 0.
bool SceneManager::Request(int buildIndex) {
  // The last request of a frame wins; the load itself is queued once.
  bool queued = requested_.has_value();
  requested_ = buildIndex;
  if (!queued)
    world_.AtEndOfFrame([this] {
      int index = *requested_;
      // Cleared before Build so that a request made by a callback or hook during the load queues a
      // load of its own instead of being dropped.
      requested_.reset();
      auto done = Build(index);
      if (!done) {
        Log::Errorf("Scene load failed: {}", done.message());
        auto hooks = OnSceneLoadFailed;
        for (auto& hook : hooks) hook(world_, index, done.error());
      }
    });
  return true;
}

// Replaces the scene before returning and hands any error to the caller; OnSceneLoadFailed does
// not run on this path.
LoadResult<void> SceneManager::LoadSceneNow(std::string_view name) {
  int index = settings_.BuildIndexOf(name);
  if (index < 0) return LoadError{"project.json", "buildList", "no scene named '" + std::string(name) + "'", ""};
  return Build(index);
}

LoadResult<void> SceneManager::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(settings_.buildList.size()))
    return LoadError{"project.json", "buildList", "no scene at build index " + std::to_string(buildIndex), ""};
  return Build(buildIndex);
}

// Indexes the build list unchecked, so callers must pass an index in range.
LoadResult<void> SceneManager::Build(int buildIndex) {
  const SceneEntry& entry = settings_.buildList[buildIndex];
  // Parsed once per run, as templates are: reloads and returns to a scene skip the parse.
  auto cached = scenes_.find(entry.file);
  if (cached == scenes_.end()) {
    auto read = ReadJsonFile(FullPath(entry.file), entry.file);
    if (!read) {
      lastError_ = read.error();
      return read.error();
    }
    cached = scenes_.emplace(entry.file, std::make_shared<const nlohmann::json>(std::move(read.value()))).first;
  }
  std::shared_ptr<const nlohmann::json> doc = cached->second;
  size_t objects = 0;
  {
    // Holds callbacks back until this block ends, when the old objects are gone and the assets and
    // active scene are set. If the caller has a Construction open, they wait for that one, and the
    // OnSceneBuilt hooks below run before them.
    World::Construction scope(world_);
    AssetStore staged = world_.assets();
    SceneLoader loader(world_, Options());
    auto built = loader.BuildScene(*doc, entry.file, staged);
    // Returning here, ahead of DestroySceneObjects, leaves the old scene, its assets and the
    // active index as they were.
    if (!built) {
      lastError_ = built.error();
      return built.error();
    }
    objects = built->objectCount;
    // The new roots step aside while the old scene goes, so its callbacks cannot find them.
    std::vector<std::unique_ptr<GameObject>> fresh;
    for (GameObject* root : built->roots)
      if (auto owned = world_.TakeRoot(root)) fresh.push_back(std::move(owned));
    world_.DestroySceneObjects();
    for (auto& root : fresh) world_.AddRoot(std::move(root));
    world_.assets() = std::move(staged);
    activeName_ = entry.name;
    activeIndex_ = buildIndex;
    lastError_.reset();
  }
  Log::Infof("Loaded scene {} (build index {}, {} objects)", entry.name, buildIndex, objects);
  // Copied: a hook may add hooks.
  auto hooks = OnSceneBuilt;
  for (auto& hook : hooks) hook(world_);
  return {};
}

// Maps "props/crate" to "resources/props/crate.json". Any ".." is refused, even inside a name such
// as "a..b". Failed reads are not cached, so a later call tries the file again.
LoadResult<TemplateDocument> SceneManager::Template(std::string_view path) {
  std::string shownAs = "resources/" + std::string(path) + ".json";
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos || path.find('\\') != std::string_view::npos)
    return LoadError{"", "", "bad resource path '" + std::string(path) + "'", ""};
  if (auto it = templates_.find(path); it != templates_.end()) return TemplateDocument{it->second, shownAs};
  auto doc = ReadJsonFile(FullPath(shownAs), shownAs);
  if (!doc) {
    LoadError e = doc.error();
    // Matches the reader's wording exactly; if that text changes, the general reason reaches the
    // caller instead.
    if (e.reason == "no such file") e.reason = "no template at this path";
    return e;
  }
  auto shared = std::make_shared<const nlohmann::json>(std::move(doc.value()));
  templates_.emplace(std::string(path), shared);
  return TemplateDocument{shared, shownAs};
}

LoadResult<GameObject*> SceneManager::InstantiateResource(std::string_view path, GameObject* parent) {
  auto doc = Template(path);
  if (!doc) return doc.error();
  World::Construction scope(world_);
  AssetStore staged = world_.assets();
  SceneLoader loader(world_, Options());
  auto built = loader.BuildTemplate(*doc->document, doc->file, staged, parent);
  // Committed while scope is still open, so the new objects' callbacks already find the template's
  // assets in the world.
  if (built) world_.assets() = std::move(staged);
  return built;
}

LoadResult<GameObject*> SceneManager::InstantiateResource(std::string_view path, Vec3 position, Quat rotation,
                                                          GameObject* parent) {
  // This outer scope keeps the inner overload's scope from releasing callbacks, so they first run
  // with the object at its given position and rotation.
  World::Construction scope(world_);
  auto built = InstantiateResource(path, parent);
  if (built) built.value()->transform().SetPositionAndRotation(position, rotation);
  return built;
}

namespace {

GameObject* Logged(std::string_view path, LoadResult<GameObject*> built) {
  if (!built) {
    Log::Errorf("Resources: cannot instantiate '{}': {}", path, built.message());
    return nullptr;
  }
  return built.value();
}

}  // namespace

GameObject* Resources::Instantiate(World& world, std::string_view path, GameObject* parent) {
  return Logged(path, SceneManager::Of(world).InstantiateResource(path, parent));
}

GameObject* Resources::Instantiate(World& world, std::string_view path, Vec3 position, Quat rotation, GameObject* parent) {
  return Logged(path, SceneManager::Of(world).InstantiateResource(path, position, rotation, parent));
}

// Every step that can return an error comes before the staged assets are committed, so a failed
// setup leaves the world's assets, layers and fixed step unchanged.
LoadResult<SceneManager*> SetUpScenes(World& world, const std::string& assetsDir) {
  auto settings = LoadProjectSettings(assetsDir + "/project.json", "project.json");
  if (!settings) return settings.error();
  AssetStore staged = world.assets();
  for (auto& file : settings->assetFiles) {
    auto loaded = LoadAssetFile(assetsDir + "/" + file, file, staged);
    if (!loaded) return loaded.error();
  }
  if (world.Get<SceneManager>()) return LoadError{"", "", "the world has a scene manager already", ""};
  world.assets() = std::move(staged);
  ApplyLayers(world, settings.value());
  // The project's fixed step drives the world's fixed updates with or without a physics layer.
  world.SetFixedDeltaTime(settings->fixedTimestep);
  // The settings are moved out here, so anything that reads them has to come earlier.
  return &world.AddSystem<SceneManager>(world, std::move(settings.value()), assetsDir);
}

}  // namespace platform
