// Reading glTF models: what a good file gives, and that every damaged one gives an error naming
// the file and the fault, never a crash.
#include "platform/render/Model.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
using nlohmann::json;

// Full groups of three bytes become four digits, and the one or two bytes left over are padded
// with '='. The triangle's 104 bytes make 34 full groups and two bytes over, so its text is 34 * 4
// + 4 = 140 characters. Empty input passes both branches below and gives an empty string.
std::string Base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size, because size - 2 would wrap round for inputs shorter than two bytes.
  // The loop leaves i at the first byte that is not in a full group.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t matter where char is signed: a byte such as 0x80 from a float would
    // otherwise widen to a negative number and spoil its neighbours' bits.
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int k = 3; k >= 0; --k) out += digits[(v >> (6 * k)) & 63];
  }
  // Eight bits are left: six go in the first digit, two in the top of the second, whose low four
  // bits stay zero.
  if (i + 1 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    // Sixteen bits are left: two full digits, then four bits in the top of the third.
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += digits[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

template <class T>
void Append(std::string& blob, const std::vector<T>& values) {
  // Copies the values as they lie in memory. glTF buffers are little-endian, so the bytes are
  // right on a little-endian machine, and T has to be a plain number type.
  blob.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// One triangle in glTF's axes, facing +z there: node "Tri" with a red material.
json TriangleFile() {
  std::string blob;
  Append(blob, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});      // positions, 36 bytes
  Append(blob, std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1});      // normals, 36
  Append(blob, std::vector<float>{0, 0, 1, 0, 0.25f, 1});           // uvs, 24
  // The fourth index is filler that brings the blob to 104 bytes. The last view is 6 bytes long
  // and its accessor counts 3, so the filler is not part of the triangle.
  Append(blob, std::vector<uint16_t>{0, 1, 2, 0});                  // indices, 6 + padding
  // The views follow the order of the appends above: offsets 0, 36, 72 and 96. Changing a vector
  // means changing its view and accessor too. The empty buffer is filled in after parsing.
  json doc = json::parse(R"({
    "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Tri", "mesh": 0}],
    "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                               "indices": 3, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
      {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
      {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
    "buffers": [{}]})");
  // The length comes from the blob itself, so the undamaged file agrees with its data; the last
  // view ends at 96 + 6 = 102 of 104 bytes.
  doc["buffers"][0] = {{"byteLength", blob.size()}, {"uri", "data:application/octet-stream;base64," + Base64(blob)}};
  return doc;
}

TEST(Model, ReadsATriangleInTheGameAxesWithItsColourBakedIn) {
  auto model = ParseModel(TriangleFile().dump(), "models/Test.gltf");
  ASSERT_TRUE(model) << model.message();
  auto mesh = model.value()->Find("Tri");
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertices.size(), 3u);
  ASSERT_EQ(mesh->indices.size(), 3u);
  // x mirrored, v counted from the bottom, the material's colour in every vertex.
  EXPECT_EQ(mesh->vertices[1].position, Vec3(-1, 0, 0));
  // The third uv is (0.25, 1) in the file, so counting v from the other edge gives 1 - 1 = 0.
  EXPECT_EQ(mesh->vertices[2].uv, Vec2(0.25f, 0));
  EXPECT_EQ(mesh->vertices[0].color, Vec4(1, 0, 0, 1));
  // Still counter-clockwise seen from the side its normal points to, as the renderer culls.
  const auto& v = mesh->vertices;
  const auto& i = mesh->indices;
  // Mirroring x alone would turn the triangle over: (-1, 0, 0) x (0, 1, 0) is (0, 0, -1), against
  // a normal of +z. The vertices keep their places, as checked above, so the index order has to be
  // reversed for this product to be positive.
  Vec3 face = glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
  EXPECT_GT(glm::dot(face, v[0].normal), 0);
}

TEST(Model, AMissingNormalIsMadeFromTheFaces) {
  json doc = TriangleFile();
  // Accessor 1 stays in the file with nothing referring to it, which is still a valid document.
  doc["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL");
  auto model = ParseModel(doc.dump(), "models/Test.gltf");
  ASSERT_TRUE(model) << model.message();
  // The edges (1, 0, 0) and (0, 1, 0) give +z, and mirroring x does not change z. The tolerance is
  // for a normal that is computed and not read.
  EXPECT_NEAR(model.value()->Find("Tri")->vertices[0].normal.z, 1, 1e-5);
}

TEST(Model, APlacedNodeMovesItsMesh) {
  json doc = TriangleFile();
  doc["nodes"][0]["translation"] = {2, 0, 0};
  auto model = ParseModel(doc.dump(), "models/Test.gltf");
  ASSERT_TRUE(model) << model.message();
  // Vertex 0 sits at the origin, so what is seen here is the node's translation alone, baked into
  // the vertex and mirrored from 2 to -2.
  EXPECT_EQ(model.value()->Find("Tri")->vertices[0].position, Vec3(-2, 0, 0));
}

struct Damage {
  const char* what;
  // Edits a good document in place, making the one fault the case is about.
  std::function<void(json&)> apply;
  const char* expected;  // in the message
};

TEST(Model, DamagedFilesGiveAnErrorNamingFileAndFault) {
  // The numbers are chosen so that the intended check is the one that fails. Four positions need
  // 48 bytes of a 36-byte view; 4000000000 of them need 48000000000 bytes, more than 32 bits can
  // hold; a 400-byte view at offset 72 ends at 472 of 104. Integer positions would fit their view,
  // so there the component type is the fault and not the size.
  const std::vector<Damage> cases = {
      {"too many positions", [](json& d) { d["accessors"][0]["count"] = 4; }, "accessors[0] holds 4 elements"},
      {"a count past any buffer", [](json& d) { d["accessors"][0]["count"] = 4000000000u; }, "accessors[0]"},
      {"fewer normals", [](json& d) { d["accessors"][1]["count"] = 2; }, "2 values for 3 positions"},
      {"uvs for positions", [](json& d) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 2; },
       "accessors[2] has the wrong type"},
      {"an index out of range",
       [](json& d) {
         // The positions' bytes read as whole numbers from the fourth float on: 1.0f is 1065353216.
         d["accessors"][3] = {{"bufferView", 0}, {"byteOffset", 12}, {"componentType", 5125}, {"count", 3}, {"type", "SCALAR"}};
       },
       "index 1065353216 at 0 is past the 3 vertices"},
      {"no such accessor", [](json& d) { d["meshes"][0]["primitives"][0]["indices"] = 9; }, "accessor out of bounds"},
      {"no such buffer view", [](json& d) { d["accessors"][0]["bufferView"] = 7; }, "no buffer view 7"},
      {"a view past its buffer", [](json& d) { d["bufferViews"][2]["byteLength"] = 400; }, "past the end of its buffer"},
      {"a node without its mesh", [](json& d) { d["nodes"][0]["mesh"] = 3; }, "no mesh 3"},
      {"no named node", [](json& d) { d["nodes"][0].erase("name"); }, "no named node with a mesh"},
      {"a child that is not there", [](json& d) { d["nodes"][0]["children"] = {5}; }, "no node 5"},
      {"lines, not triangles", [](json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangles"},
      {"half a triangle", [](json& d) { d["accessors"][3]["count"] = 2; }, "not whole triangles"},
      {"no such material", [](json& d) { d["meshes"][0]["primitives"][0]["material"] = 4; }, "no material 4"},
      {"integer positions", [](json& d) { d["accessors"][0]["componentType"] = 5123; }, "not made of floats"},
      {"no positions", [](json& d) { d["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }, "no POSITION"},
      {"a damaged data URI", [](json& d) { d["buffers"][0]["uri"] = "data:application/octet-stream;base64,@@"; }, "not a glTF 2.0 file"},
      {"a short buffer", [](json& d) { d["buffers"][0]["byteLength"] = 1000; }, "not a glTF 2.0 file"},
      {"glTF 1", [](json& d) { d["asset"]["version"] = "1.0"; }, "asset.version: glTF 1.0, not 2.0"},
  };
  for (const Damage& c : cases) {
    // A fresh document for each case, so that one damage does not hide behind the one before it.
    json doc = TriangleFile();
    c.apply(doc);
    auto model = ParseModel(doc.dump(), "models/Bad.gltf");
    // Stops the test if the file was accepted, since the checks below read the error message.
    ASSERT_FALSE(model) << c.what;
    EXPECT_NE(model.message().find("models/Bad.gltf"), std::string::npos) << c.what << ": " << model.message();
    EXPECT_NE(model.message().find(c.expected), std::string::npos) << c.what << ": " << model.message();
  }
}

TEST(Model, EveryCutOrScratchOfAFileIsAnErrorOrAModelNeverACrash) {
  const std::string good = TriangleFile().dump();
  // Each cut drops at least the closing brace, so no prefix can be a whole document. The first
  // cut, at 0, is the empty text.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    auto model = ParseModel(good.substr(0, cut), "models/Cut.gltf");
    EXPECT_FALSE(model) << "cut at " << cut;
    if (!model) EXPECT_NE(model.message().find("models/Cut.gltf"), std::string::npos);
  }
  // Digits changed one at a time: counts, offsets and indices go wrong in every way.
  for (size_t at = 0; at < good.size(); ++at) {
    // Digits inside the base64 text and in names such as TEXCOORD_0 are changed too, so vertex and
    // index bytes get damaged as well as the numbers of the JSON.
    if (good[at] < '0' || good[at] > '9') continue;
    for (char digit : {'0', '5', '9'}) {
      std::string scratched = good;
      scratched[at] = digit;
      auto model = ParseModel(scratched, "models/Scratched.gltf");
      // Either outcome is accepted, as some changes are harmless or put the same digit back. A
      // model that does load must keep its indices inside its vertices, or drawing it would read
      // past them.
      if (model) {
        for (const auto& [name, mesh] : model.value()->meshes)
          for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
      }
    }
  }
  // The binary form, truncated after its header.
  std::string glb("glTF\x02\0\0\0\xff\0\0\0", 12);
  EXPECT_FALSE(ParseModel(glb, "models/Cut.glb"));
  EXPECT_FALSE(ParseModel("", "models/Empty.gltf"));
}

// Gives each test a folder named after it and an empty model cache, so neither files nor loaded
// models carry over.
class ModelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("catgame-models-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_ / "models");
    // Models keeps what it has read between calls, beyond the life of one fixture, so it is
    // cleared both before and after a test.
    Models::Forget();
  }
  void TearDown() override {
    Models::Forget();
    std::filesystem::remove_all(dir_);
  }
  // The stream is a temporary, so the file is closed and complete when the statement ends. Writing
  // to an existing name replaces its contents.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(dir_ / relative) << text; }
  std::string dir() const { return dir_.string(); }

  std::filesystem::path dir_;
};

TEST_F(ModelFiles, AMeshIsFoundByFileAndNodeAndTheFileIsReadOnce) {
  Write("models/Tri.gltf", TriangleFile().dump());
  auto first = Models::Mesh(dir(), "models/Tri.gltf#Tri");
  ASSERT_TRUE(first) << first.message();
  // With the file gone, the second request can succeed only from what the first one left in
  // memory.
  std::filesystem::remove(dir_ / "models/Tri.gltf");
  auto again = Models::Mesh(dir(), "models/Tri.gltf#Tri");
  ASSERT_TRUE(again) << again.message();
  EXPECT_EQ(first.value(), again.value());
}

TEST_F(ModelFiles, AMissingFileNodeOrMalformedPathSaysWhich) {
  Write("models/Tri.gltf", TriangleFile().dump());
  // A folder with a model's extension passes the check on the name, so the fault has to be found
  // when the file is opened.
  std::filesystem::create_directories(dir_ / "models/Folder.gltf");
  // A path and the text its message must contain. An empty node name after '#' counts as
  // malformed, just like a path with no '#'.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"models/Tri.gltf#Head", "models/Tri.gltf: no node named 'Head' (it has Tri)"},
      {"models/Gone.gltf#Tri", "models/Gone.gltf: no such file"},
      {"models/Folder.gltf#Tri", "models/Folder.gltf: is a folder, not a file"},
      {"models/Tri.gltf", "a model is written \"file#node\""},
      {"models/Tri.gltf#", "a model is written \"file#node\""},
      {"models/Tri.png#Tri", "'models/Tri.png' is not a .gltf or .glb file"},
  };
  for (const auto& [path, expected] : cases) {
    auto mesh = Models::Mesh(dir(), path);
    ASSERT_FALSE(mesh) << path;
    EXPECT_NE(mesh.message().find(expected), std::string::npos) << path << ": " << mesh.message();
  }
}

TEST_F(ModelFiles, AFileThatFailedIsReadAgainOnceMended) {
  Write("models/Tri.gltf", "{\"asset\":");
  EXPECT_FALSE(Models::Mesh(dir(), "models/Tri.gltf#Tri"));
  // There is no call to Forget between the two reads, so the test fails if a failure is remembered
  // like a loaded model.
  Write("models/Tri.gltf", TriangleFile().dump());
  EXPECT_TRUE(Models::Mesh(dir(), "models/Tri.gltf#Tri"));
}

}  // namespace
