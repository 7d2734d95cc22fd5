#pragma once

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Json.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::testing {

// The project's layers, collision matrix, gravity and fixed step, as the host sets them up.
inline void UseProjectPhysics(World& world) {
  auto settings = LoadProjectSettings(std::string(CATGAME_ASSETS_DIR) + "/project.json");
  ASSERT_TRUE(settings.ok()) << settings.message();
  ApplyLayers(world, *settings);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  physics.SetGravity(settings->gravity);
  world.SetFixedDeltaTime(settings->fixedTimestep);
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, settings->LayersCollide(a, b));
}

// Keeps only the listed component types, on the object and, when `children`, below it (else the
// children go).
inline void KeepComponents(nlohmann::json& object, std::initializer_list<std::string_view> types, bool children) {
  nlohmann::json kept = nlohmann::json::array();
  if (object.contains("components"))
    for (const auto& c : object.at("components"))
      for (std::string_view type : types)
        if (c.at("type") == type) kept.push_back(c);
  object["components"] = kept;
  if (!children) object.erase("children");
  else if (object.contains("children"))
    for (auto& child : object.at("children")) KeepComponents(child, types, true);
}

// One object of the shipping gameplay scene, as its file builds it: name, tag, layer, placement
// and the listed components with their settings; other components (game code) are left out, and
// so are its children unless `children`. `path` is "Root/Child". The world takes the project's
// physics first.
inline GameObject* BuildFromShippingScene(World& world, std::string_view path,
                                          std::initializer_list<std::string_view> types, bool children = false) {
  UseProjectPhysics(world);
  auto scene = ReadJsonFile(std::string(CATGAME_ASSETS_DIR) + "/scenes/Cat Main GamePlay.json");
  EXPECT_TRUE(scene.ok()) << scene.message();
  if (!scene.ok()) return nullptr;
  const nlohmann::json* level = &scene->at("objects");
  const nlohmann::json* found = nullptr;
  for (size_t start = 0; level;) {
    const size_t slash = path.find('/', start);
    const std::string_view name = path.substr(start, slash - start);
    found = nullptr;
    for (const auto& o : *level)
      if (o.value("name", "") == name) found = &o;
    if (!found || slash == std::string_view::npos) break;
    start = slash + 1;
    level = found->contains("children") ? &found->at("children") : nullptr;
    if (!level) found = nullptr;
  }
  EXPECT_NE(found, nullptr) << "the shipping scene has " << path;
  if (!found) return nullptr;
  nlohmann::json object = *found;
  KeepComponents(object, types, children);
  object["active"] = true;
  auto built = LoadSceneDocument(world, {{"objects", {object}}}, "scenes/Cat Main GamePlay.json");
  EXPECT_TRUE(built.ok()) << built.message();
  return built.ok() && !built->roots.empty() ? built->roots[0] : nullptr;
}

// The cat's body: the character mover (tagged "Player") and the pick-up trigger.
inline GameObject* BuildShippingCat(World& world, Vec3 position) {
  GameObject* cat = BuildFromShippingScene(world, "Cat", {"CharacterMover", "SphereCollider"});
  if (cat) cat->transform().SetPosition(position);
  return cat;
}

}  // namespace platform::testing
