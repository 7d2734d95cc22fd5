#pragma once

#include "platform/core/Math.h"
#include "platform/scene/LoadResult.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the assets folder
};

// assets/project.json as plain data. Physics reads its part from here when the host sets it up.
struct ProjectSettings {
  std::vector<SceneEntry> buildList;  // by build index
  std::vector<std::string> tags;
  std::array<std::string, 32> layers;  // "" for an unused layer
  // Bit b of collisionMasks[a]: layers a and b collide. Everything collides unless ignored.
  std::array<uint32_t, 32> collisionMasks;
  Vec3 gravity{0, -9.81f, 0};
  float fixedTimestep = 0.02f;
  std::vector<std::string> assetFiles;  // shared asset files loaded at start, relative to assets/

  ProjectSettings();
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  int BuildIndexOf(std::string_view sceneName) const;  // -1 when not in the build list
  int LayerIndexOf(std::string_view layerName) const;  // -1 when unknown
};

LoadResult<ProjectSettings> ParseProjectSettings(const nlohmann::json& document, const std::string& file);
LoadResult<ProjectSettings> LoadProjectSettings(const std::string& fullPath, const std::string& shownAs = "project.json");
// Names the world's layers after the project's.
void ApplyLayers(World& world, const ProjectSettings& settings);

}  // namespace platform
