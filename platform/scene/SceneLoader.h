#pragma once

#include "platform/core/World.h"
#include "platform/scene/LoadResult.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A template document for a resource path, and the name errors give its file.
struct TemplateDocument {
  std::shared_ptr<const nlohmann::json> document;
  std::string file;
};
using TemplateSource = std::function<LoadResult<TemplateDocument>(std::string_view path)>;

struct LoadOptions {
  // When set, an object's tag must be one of these.
  const std::vector<std::string>* tags = nullptr;
  // Where placed templates come from; without it a placement is an error.
  TemplateSource templates;
};

struct BuiltObjects {
  std::vector<GameObject*> roots;
  size_t objectCount = 0;
};

// Builds objects from scene and template documents (the format is in docs/data-format.md).
// Objects are made in document order inside a World::Construction, so no callback runs before
// the whole document is built; on any error everything built so far is destroyed again (it never
// had a callback) and the error names the file, the JSON path and the reason.
// Assets sections are read into `assets`, which callers pass as a copy of the world's store and
// keep only on success.
class SceneLoader {
 public:
  SceneLoader(World& world, LoadOptions options);

  // {"assets": [...], "objects": [...]}: the objects become roots (or children of `parent`).
  LoadResult<BuiltObjects> BuildScene(const nlohmann::json& document, const std::string& file, AssetStore& assets,
                                      GameObject* parent = nullptr);
  // {"assets": [...], "root": {...}}: one object and its children.
  LoadResult<GameObject*> BuildTemplate(const nlohmann::json& document, const std::string& file, AssetStore& assets,
                                        GameObject* parent = nullptr);

 private:
  World& world_;
  LoadOptions options_;
};

// A check of a field's value beyond its type, run as a document sets the field (before any
// callback): a non-empty reason fails the load at that field. Folders above the scene loader add
// theirs from a static initialiser, e.g. the render folder checks that a MeshRenderer's model
// file and node exist. One check per type and field; a later one replaces it.
using FieldCheck = std::function<std::string(const Component& component, World& world)>;
void RegisterFieldCheck(std::string type, std::string field, FieldCheck check);

// Builds a scene document into the world now, as new scene roots, committing its assets on
// success. Callbacks run when the caller's outermost Construction closes (here, if there is none).
LoadResult<BuiltObjects> LoadSceneDocument(World& world, const nlohmann::json& document, const std::string& file,
                                           const LoadOptions& options = {});

}  // namespace platform
