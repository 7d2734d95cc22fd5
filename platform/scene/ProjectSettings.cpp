/*
 * Builds the project's settings from JSON, starting from defaults and overriding the sections that
 * are present. Parsing stops at the first problem and returns its path and reason, so a caller
 * gets complete settings or none. Layer names and the collision masks share one index from 0 to
 * 31, and the parser resolves names to those indices through the lookup methods here. ApplyLayers
 * then copies the names into a world.
 */
#include "platform/scene/ProjectSettings.h"

#include "platform/core/World.h"
#include "platform/scene/Json.h"

#include <algorithm>

namespace platform {

using nlohmann::json;

// Takes the layer names from a fresh LayerTable, so both start out the same. All mask bits are
// set, meaning that every pair of layers collides until told otherwise.
ProjectSettings::ProjectSettings() {
  LayerTable defaults;
  for (int i = 0; i < 32; ++i) layers[i] = defaults.LayerToName(i);
  collisionMasks.fill(0xffffffffu);
}

// Bit b of row a holds the answer. The range check comes first because a bad index would read
// outside the array or shift too far; such layers count as not colliding.
bool ProjectSettings::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (collisionMasks[a] >> b) & 1u;
}

// Writes both rows so the answer is the same whichever layer is asked first. For layers 1 and 3 it
// changes bit 3 of row 1 and bit 1 of row 3. Indices out of range are ignored.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (collide) {
    collisionMasks[a] |= 1u << b;
    collisionMasks[b] |= 1u << a;
  } else {
    collisionMasks[a] &= ~(1u << b);
    collisionMasks[b] &= ~(1u << a);
  }
}

// The index is the position in the build list, so the list's order matters. The parser also uses
// the -1 result to detect repeated scenes.
int ProjectSettings::BuildIndexOf(std::string_view sceneName) const {
  for (size_t i = 0; i < buildList.size(); ++i)
    if (buildList[i].name == sceneName) return static_cast<int>(i);
  return -1;
}

int ProjectSettings::LayerIndexOf(std::string_view layerName) const {
  for (int i = 0; i < 32; ++i)
    if (!layers[i].empty() && layers[i] == layerName) return i;
  return -1;
}

namespace {

LoadError Bad(const std::string& file, const std::string& path, std::string reason) {
  return LoadError{file, path, std::move(reason), ""};
}

}  // namespace

LoadResult<ProjectSettings> ParseProjectSettings(const json& doc, const std::string& file) {
  ProjectSettings s;
  if (!doc.is_object()) return Bad(file, "", "expected an object");
  // Unknown keys are refused before any section is read, so a misspelt section name can't pass as
  // a missing one.
  for (auto& [key, value] : doc.items()) {
    if (key != "description" && key != "buildList" && key != "tags" && key != "layers" && key != "collisionMatrix" &&
        key != "physics" && key != "assetFiles")
      return Bad(file, key, "unknown key '" + key + "'");
  }
  if (auto it = doc.find("buildList"); it != doc.end()) {
    if (!it->is_array()) return Bad(file, "buildList", "expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      std::string at = JsonIndex("buildList", i);
      SceneEntry entry;
      // A plain string is short for an object with just a name.
      if (e.is_string()) {
        entry.name = e.get<std::string>();
      } else if (e.is_object()) {
        for (auto& [key, value] : e.items())
          if (key != "name" && key != "file") return Bad(file, JsonKey(at, key), "unknown key '" + key + "'");
        // The presence test must come first: indexing a const JSON object with a missing key is
        // undefined in the library.
        if (!e.contains("name") || !e["name"].is_string()) return Bad(file, JsonKey(at, "name"), "a scene needs a name");
        entry.name = e["name"].get<std::string>();
        if (e.contains("file")) {
          if (!e["file"].is_string()) return Bad(file, JsonKey(at, "file"), "expected a text");
          entry.file = e["file"].get<std::string>();
        }
      } else {
        return Bad(file, at, "expected a scene name or {\"name\", \"file\"}");
      }
      if (entry.name.empty()) return Bad(file, at, "a scene needs a name");
      if (s.BuildIndexOf(entry.name) >= 0) return Bad(file, at, "the scene '" + entry.name + "' is listed twice");
      // A scene without its own file gets one from its name: "Intro" becomes "scenes/Intro.json".
      // An empty "file" text is treated the same way.
      if (entry.file.empty()) entry.file = "scenes/" + entry.name + ".json";
      s.buildList.push_back(std::move(entry));
    }
  }
  if (auto it = doc.find("tags"); it != doc.end()) {
    if (!it->is_array()) return Bad(file, "tags", "expected an array of texts");
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) return Bad(file, JsonIndex("tags", i), "expected a text");
      std::string tag = (*it)[i].get<std::string>();
      // Compares with the tags gathered so far, including those from earlier in this list.
      if (std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end())
        return Bad(file, JsonIndex("tags", i), "the tag '" + tag + "' is listed twice");
      s.tags.push_back(std::move(tag));
    }
  }
  // Must be read before "collisionMatrix", which looks its layer names up in s.layers.
  if (auto it = doc.find("layers"); it != doc.end()) {
    // By index: ["Default", "TransparentFX", "Ignore Raycast", "", "Water", ...].
    if (!it->is_array() || it->size() > 32) return Bad(file, "layers", "expected an array of up to 32 layer names");
    // A given list replaces the default names completely; slots beyond its end stay unnamed.
    // Clearing first also keeps the duplicate check below from matching a default name.
    s.layers.fill("");
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) return Bad(file, JsonIndex("layers", i), "expected a text");
      std::string name = (*it)[i].get<std::string>();
      // Empty names may repeat, as they mark unused slots.
      if (!name.empty() && s.LayerIndexOf(name) >= 0)
        return Bad(file, JsonIndex("layers", i), "the layer '" + name + "' is listed twice");
      s.layers[i] = std::move(name);
    }
    // Runs after the whole list is read, so a list too short to reach this slot is refused as
    // well.
    if (s.layers[LayerTable::kIgnoreRaycast] != "Ignore Raycast")
      return Bad(file, JsonIndex("layers", LayerTable::kIgnoreRaycast), "layer 2 must be \"Ignore Raycast\"");
  }
  if (auto it = doc.find("collisionMatrix"); it != doc.end()) {
    // {"ignore": [["LayerA", "LayerB"], ...]}: pairs that pass through each other.
    if (!it->is_object()) return Bad(file, "collisionMatrix", "expected {\"ignore\": [[layer, layer], ...]}");
    for (auto& [key, value] : it->items())
      if (key != "ignore") return Bad(file, JsonKey("collisionMatrix", key), "unknown key '" + key + "'");
    if (auto ig = it->find("ignore"); ig != it->end()) {
      if (!ig->is_array()) return Bad(file, "collisionMatrix.ignore", "expected an array of layer pairs");
      for (size_t i = 0; i < ig->size(); ++i) {
        const json& pair = (*ig)[i];
        std::string at = JsonIndex("collisionMatrix.ignore", i);
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
          return Bad(file, at, "expected [layer, layer]");
        // Both names are resolved before the masks change, and the error path points at the half
        // that failed, such as "collisionMatrix.ignore[0][1]". Naming one layer twice stops that
        // layer from colliding with itself.
        int a = s.LayerIndexOf(pair[0].get<std::string>());
        int b = s.LayerIndexOf(pair[1].get<std::string>());
        if (a < 0) return Bad(file, JsonIndex(at, 0), "unknown layer '" + pair[0].get<std::string>() + "'");
        if (b < 0) return Bad(file, JsonIndex(at, 1), "unknown layer '" + pair[1].get<std::string>() + "'");
        s.SetLayersCollide(a, b, false);
      }
    }
  }
  if (auto it = doc.find("physics"); it != doc.end()) {
    if (!it->is_object()) return Bad(file, "physics", "expected an object");
    for (auto& [key, value] : it->items()) {
      std::string at = JsonKey("physics", key);
      if (key == "gravity") {
        float g[3];
        if (!JsonNumbers(value, 3, g)) return Bad(file, at, "expected [x, y, z]");
        s.gravity = {g[0], g[1], g[2]};
      } else if (key == "fixedTimestep") {
        // Zero is refused along with negative values, since a step of no length would not advance
        // time.
        if (!value.is_number() || value.get<double>() <= 0) return Bad(file, at, "expected a positive number of seconds");
        s.fixedTimestep = value.get<float>();
      } else {
        return Bad(file, at, "unknown key '" + key + "'");
      }
    }
  }
  if (auto it = doc.find("assetFiles"); it != doc.end()) {
    if (!it->is_array()) return Bad(file, "assetFiles", "expected an array of paths");
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) return Bad(file, JsonIndex("assetFiles", i), "expected a path");
      // The paths are just collected here; the files themselves are not opened or checked.
      s.assetFiles.push_back((*it)[i].get<std::string>());
    }
  }
  return s;
}

LoadResult<ProjectSettings> LoadProjectSettings(const std::string& fullPath, const std::string& shownAs) {
  auto doc = ReadJsonFile(fullPath, shownAs);
  if (!doc) return doc.error();
  return ParseProjectSettings(*doc, shownAs);
}

// Writes all 32 slots, empty ones included, so names the world had before don't linger. Gravity,
// timestep and collision masks are not passed on here.
void ApplyLayers(World& world, const ProjectSettings& settings) {
  for (int i = 0; i < 32; ++i) world.layers().SetName(i, settings.layers[i]);
}

}  // namespace platform
