#pragma once

#include "platform/core/Math.h"
#include "platform/scene/LoadResult.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ModelVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Vec4 color{1};  // the primitive's base colour (times its vertex colours, when it has them)
};

// One model of a file: the primitives of its node's mesh joined, in the game's axes (+z forward),
// triangles counter-clockwise seen from outside, v = 0 at the picture's bottom edge.
struct ModelMesh {
  std::string name;
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;
};

// The models of one glTF 2.0 file, by the names of the nodes that carry a mesh.
struct Model {
  std::string file;
  std::map<std::string, std::shared_ptr<const ModelMesh>, std::less<>> meshes;

  std::shared_ptr<const ModelMesh> Find(std::string_view node) const;
};

// Reads a glTF file's bytes: JSON text with its buffers embedded as data URIs (or beside it in
// `baseDir`), or the binary form. glTF's axes are turned into the game's: x is mirrored, which keeps
// a model's left on its left as the game's camera sees it. `file` names it in errors, as
// "models/Cat.gltf: meshes[0].primitives[1].attributes.NORMAL: ...".
LoadResult<std::shared_ptr<const Model>> ParseModel(std::string_view bytes, const std::string& file,
                                                    const std::string& baseDir = "");
LoadResult<std::shared_ptr<const Model>> LoadModelFile(const std::string& path, const std::string& file);

// A MeshRenderer's model: "models/Cat.gltf#Head" is the node Head of assets/models/Cat.gltf.
struct MeshPath {
  std::string file;
  std::string node;
};
// Empty `reason` on success.
MeshPath ParseMeshPath(std::string_view text, std::string& reason);

// Model files by path under an assets folder, read once per run and shared by whoever draws or
// checks them. Only files that load are kept, so a mended file is read again.
class Models {
 public:
  static LoadResult<std::shared_ptr<const Model>> File(const std::string& assetsDir, const std::string& file);
  // The mesh a "file#node" names; the error names the file and what is wrong with it.
  static LoadResult<std::shared_ptr<const ModelMesh>> Mesh(const std::string& assetsDir, std::string_view meshPath);
  // Drops every kept file, so the next use reads it again (benchmarks time the read this way).
  static void Forget();
};

}  // namespace platform
