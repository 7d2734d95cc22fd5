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

// Gives each test a small project on disk, in a temporary folder named after the test so that
// different tests do not share files. SetUp writes the project file and one model, LoadRoom writes
// the scene and loads it, and TearDown deletes the folder.
class ModelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("catgame-model-scene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "models");
    // These streams are temporaries, closed at the end of their statements, so the files are
    // complete before anything reads them.
    std::ofstream(dir_ / "project.json") << R"({"buildList": ["Room"]})";
    std::ofstream(dir_ / "models/Tri.gltf") << kTriangle;
    Models::Forget();
  }
  void TearDown() override {
    Models::Forget();
    std::filesystem::remove_all(dir_);
  }
  LoadResult<void> LoadRoom(const std::string& mesh) {
    // Replaces the Room.json of an earlier call. The mesh text goes into the JSON unescaped, so it
    // must not contain quotes or backslashes.
    std::ofstream(dir_ / "scenes/Room.json")
        << R"({"objects": [{"name": "Vase", "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" + mesh +
               R"("}}]}]})";
    world_ = std::make_unique<World>();  // scene files are read once per world
    auto scenes = SetUpScenes(*world_, dir_.string());
    if (!scenes) return scenes.error();
    // Scene 0 is "Room", the only entry of the build list in project.json.
    return scenes.value()->LoadSceneNow(0);
  }

  std::filesystem::path dir_;
  // Null until LoadRoom runs, and replaced by each call, which ends the life of objects found in
  // the previous world.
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
  // Three ways to fail: the file is there but lacks the node, the file is missing, and the text
  // has no '#' to part file from node.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"models/Tri.gltf#Head", "models/Tri.gltf: no node named 'Head' (it has Tri)"},
      {"models/Gone.gltf#Tri", "models/Gone.gltf: no such file"},
      {"Tri", "a model is written \"file#node\", as \"models/Cat.gltf#Head\""},
  };
  for (const auto& [mesh, reason] : cases) {
    auto loaded = LoadRoom(mesh);
    ASSERT_FALSE(loaded) << mesh;
    // The message is the place in the scene file followed by the model's own reason, so both
    // halves are checked.
    EXPECT_EQ(loaded.message(), "scenes/Room.json: objects[0].components[0].fields.mesh: " + reason) << mesh;
    EXPECT_EQ(world_->Find("Vase"), nullptr) << "nothing of the failed scene stays";
  }
}

// Every "mesh" of a MeshRenderer in a document, with where it is: in a component's fields or in a
// placement's field overrides.
void CollectMeshes(const json& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    // Looked up with find, because operator[] on a const object must not be used with a key that
    // may be absent.
    auto type = j.find("type");
    auto fields = j.find("fields");
    if (type != j.end() && *type == "MeshRenderer" && fields != j.end() && fields->contains("mesh"))
      out.emplace_back(file, (*fields)["mesh"].get<std::string>());
    // In an override the component type is itself a key under "fields", as in {"fields":
    // {"MeshRenderer": {"mesh": "..."}}}.
    if (fields != j.end() && fields->is_object() && fields->contains("MeshRenderer") &&
        (*fields)["MeshRenderer"].contains("mesh"))
      out.emplace_back(file, (*fields)["MeshRenderer"]["mesh"].get<std::string>());
    // Goes on below a match too, so child objects at whatever depth are reached.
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
      // An unreadable document ends the test here, while a model that does not resolve is only
      // noted below, so one run lists each bad reference.
      ASSERT_TRUE(doc) << doc.message();
      CollectMeshes(doc.value(), file, meshes);
    }
  for (const auto& [file, mesh] : meshes) {
    auto found = Models::Mesh(assets.string(), mesh);
    EXPECT_TRUE(found) << file << ": " << found.message();
    // A model can resolve and still have no triangles, which would draw nothing.
    if (found) EXPECT_FALSE(found.value()->indices.empty()) << file << ": " << mesh;
  }
}

}  // namespace
