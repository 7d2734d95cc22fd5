// Scenes that draw models: a load checks that each MeshRenderer's model is there, and every model
// the shipping scenes and templates name resolves.
#include "platform/render/Model.h"
#include "platform/scene/Json.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/MeshRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
using nlohmann::json;

// A cube's worth of a model: one triangle is enough to be found.
const char* kTriangle = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
  "nodes":[{"name":"Tri","mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
  "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}],
  "bufferViews":[{"buffer":0,"byteLength":36}],
  "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";

class ModelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("catgame-model-scene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "models");
    std::ofstream(dir_ / "project.json") << R"({"buildList": ["Room"]})";
    std::ofstream(dir_ / "models/Tri.gltf") << kTriangle;
    Models::Forget();
  }
  void TearDown() override {
    Models::Forget();
    std::filesystem::remove_all(dir_);
  }
  LoadResult<void> LoadRoom(const std::string& mesh) {
    std::ofstream(dir_ / "scenes/Room.json")
        << R"({"objects": [{"name": "Vase", "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" + mesh +
               R"("}}]}]})";
    world_ = std::make_unique<World>();  // scene files are read once per world
    auto scenes = SetUpScenes(*world_, dir_.string());
    if (!scenes) return scenes.error();
    return scenes.value()->LoadSceneNow(0);
  }

  std::filesystem::path dir_;
  std::unique_ptr<World> world_;
};

TEST_F(ModelScene, AModelThatIsThereLoads) {
  auto loaded = LoadRoom("models/Tri.gltf#Tri");
  ASSERT_TRUE(loaded) << loaded.message();
  GameObject* vase = world_->Find("Vase");
  ASSERT_TRUE(vase);
  EXPECT_EQ(vase->GetComponent<MeshRenderer>()->mesh, "models/Tri.gltf#Tri");
}

TEST_F(ModelScene, AMissingModelFailsTheLoadNamingSceneObjectAndModel) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"models/Tri.gltf#Head", "models/Tri.gltf: no node named 'Head' (it has Tri)"},
      {"models/Gone.gltf#Tri", "models/Gone.gltf: no such file"},
      {"Tri", "a model is written \"file#node\", as \"models/Cat.gltf#Head\""},
  };
  for (const auto& [mesh, reason] : cases) {
    auto loaded = LoadRoom(mesh);
    ASSERT_FALSE(loaded) << mesh;
    EXPECT_EQ(loaded.message(), "scenes/Room.json: objects[0].components[0].fields.mesh: " + reason) << mesh;
    EXPECT_EQ(world_->Find("Vase"), nullptr) << "nothing of the failed scene stays";
  }
}

// Every "mesh" of a MeshRenderer in a document, with where it is: in a component's fields or in a
// placement's field overrides.
void CollectMeshes(const json& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    auto type = j.find("type");
    auto fields = j.find("fields");
    if (type != j.end() && *type == "MeshRenderer" && fields != j.end() && fields->contains("mesh"))
      out.emplace_back(file, (*fields)["mesh"].get<std::string>());
    if (fields != j.end() && fields->is_object() && fields->contains("MeshRenderer") &&
        (*fields)["MeshRenderer"].contains("mesh"))
      out.emplace_back(file, (*fields)["MeshRenderer"]["mesh"].get<std::string>());
    for (const auto& [key, value] : j.items()) CollectMeshes(value, file, out);
  } else if (j.is_array()) {
    for (const auto& value : j) CollectMeshes(value, file, out);
  }
}

TEST(ShippingModels, EveryModelTheScenesAndTemplatesNameResolves) {
  const std::filesystem::path assets = std::filesystem::path(CATGAME_SOURCE_DIR) / "assets";
  std::vector<std::pair<std::string, std::string>> meshes;
  for (const char* folder : {"scenes", "resources"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      const std::string file = std::filesystem::relative(entry.path(), assets).string();
      auto doc = ReadJsonFile(entry.path().string(), file);
      ASSERT_TRUE(doc) << doc.message();
      CollectMeshes(doc.value(), file, meshes);
    }
  for (const auto& [file, mesh] : meshes) {
    auto found = Models::Mesh(assets.string(), mesh);
    EXPECT_TRUE(found) << file << ": " << found.message();
    if (found) EXPECT_FALSE(found.value()->indices.empty()) << file << ": " << mesh;
  }
}

// The box a model spans.
std::pair<Vec3, Vec3> Bounds(const ModelMesh& mesh) {
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (const ModelVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo, hi};
}

Vec3 Vector(const json& j, const char* key, Vec3 fallback) {
  if (!j.is_object() || !j.contains(key)) return fallback;
  const json& v = j[key];
  return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// The object's solid box collider (triggers are zones, not what is drawn).
const json* SolidBox(const json& o);

const json* ComponentOf(const json& o, const char* type) {
  auto list = o.find("components");
  if (list == o.end()) return nullptr;
  for (const json& c : *list)
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

const json* SolidBox(const json& o) {
  const json* box = ComponentOf(o, "BoxCollider");
  if (!box || (box->contains("fields") && (*box)["fields"].value("isTrigger", false))) return nullptr;
  return box;
}

// A drawn thing and the box collider it stands for: one on the same object (its size, in the
// object's scale), or, for an item, the item's own collider around its unscaled model child.
void CheckFits(const json& o, const json* parent, const std::string& where, const std::string& assets, int& checked) {
  const json* renderer = ComponentOf(o, "MeshRenderer");
  if (renderer && renderer->contains("fields") && (*renderer)["fields"].contains("mesh")) {
    const std::string mesh = (*renderer)["fields"]["mesh"];
    const json transform = o.value("transform", json::object());
    const Vec3 scale = Vector(transform, "scale", Vec3(1));
    Vec3 size(0), center(0);
    bool collider = false;
    if (const json* box = SolidBox(o)) {
      const json fields = box->value("fields", json::object());
      size = Vector(fields, "size", Vec3(1)) * scale;
      center = Vector(fields, "center", Vec3(0)) * scale;
      collider = true;
    } else if (const json* box = parent ? SolidBox(*parent) : nullptr;
               box && Vector(transform, "position", Vec3(0)) == Vec3(0) && !transform.contains("rotation")) {
      const json fields = box->value("fields", json::object());
      size = Vector(fields, "size", Vec3(1));
      center = Vector(fields, "center", Vec3(0));
      collider = true;
    }
    auto found = Models::Mesh(assets, mesh);
    if (collider && found) {
      auto [lo, hi] = Bounds(*found.value());
      const Vec3 drawnLo = lo * scale, drawnHi = hi * scale;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(drawnLo[k], center[k] - size[k] / 2, 1e-3) << where << " (" << mesh << ") axis " << k;
        EXPECT_NEAR(drawnHi[k], center[k] + size[k] / 2, 1e-3) << where << " (" << mesh << ") axis " << k;
      }
      ++checked;
    }
  }
  if (auto children = o.find("children"); children != o.end())
    for (const json& child : *children) CheckFits(child, &o, where + "/" + child.value("name", "GameObject"), assets, checked);
}

TEST(ShippingModels, WhatAModelDrawsFillsTheColliderOfItsObjectOrItem) {
  const std::filesystem::path assets = std::filesystem::path(CATGAME_SOURCE_DIR) / "assets";
  auto doc = ReadJsonFile((assets / "scenes/Cat Main GamePlay.json").string(), "scenes/Cat Main GamePlay.json");
  ASSERT_TRUE(doc) << doc.message();
  int checked = 0;
  for (const json& o : doc.value()["objects"]) CheckFits(o, nullptr, o.value("name", ""), assets.string(), checked);
  // The items, their pieces and the solid furniture: well over a hundred.
  EXPECT_GT(checked, 100);
}

}  // namespace
