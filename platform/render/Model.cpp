/*
 * Turns glTF bytes into named, ready-to-draw meshes and keeps loaded files in a process-wide
 * cache. A request for "file#node" is split into its two halves, the file is looked up in the
 * cache or read from disk and parsed, and the node's mesh is picked out by name. Parsing lets
 * tinygltf decode the container, then walks the nodes, multiplies each mesh's placement up through
 * its parents and bakes it into the vertices. Bounds and type checks sit in one reader class that
 * throws LoadError; ParseModel catches it and hands it back as a result. The cache and its mutex
 * are the only state shared between calls.
 */
#include "platform/render/Model.h"

#include "platform/scene/Json.h"

#include <tiny_gltf.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace platform {
namespace {

// Where in the document a reading is, for the message.
class Reader {
 public:
  Reader(const tinygltf::Model& gltf, const std::string& file) : gltf_(gltf), file_(file) {}

  // The accessor's elements as floats: `components` of them each, the component type checked.
  // Normalised integers (colours) read as fractions.
  std::vector<float> Floats(int index, int type, const std::string& at, bool integersToo = false) {
    // Throws for a bad index, a sparse accessor or an empty one, so the code below can count on at
    // least one element.
    const tinygltf::Accessor& a = Accessor(index, at);
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
    // With integersToo, a VEC3 accessor is accepted where VEC4 is asked for, since glTF colours
    // may come without alpha.
    if (a.type != type && !(integersToo && type == TINYGLTF_TYPE_VEC4 && a.type == TINYGLTF_TYPE_VEC3))
      Fail(at, "accessors[" + std::to_string(index) + "] has the wrong type for this attribute");
    const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    const bool isNormalised = integersToo && a.normalized &&
                              (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                               a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    // Integers pass only when the caller allows them and the accessor is marked normalised; a raw
    // integer would have no agreed scale.
    if (!isFloat && !isNormalised)
      Fail(at, "accessors[" + std::to_string(index) + "] is not made of floats");
    const uint8_t* base = nullptr;
    size_t stride = 0;
    Span(a, index, at, base, stride);
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    std::vector<float> out;
    out.reserve(a.count * static_cast<size_t>(components));
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* element = base + i * stride;
      for (int c = 0; c < components; ++c) {
        float v = 1;  // a missing alpha
        // For a VEC3 colour read as VEC4, n is 3 and components is 4, so the fourth pass skips the
        // read and keeps 1, which is opaque.
        if (c < n) {
          const uint8_t* p = element + static_cast<size_t>(c) * size;
          if (isFloat) {
            // Copied bytewise because a buffer offset need not be aligned for a float.
            std::memcpy(&v, p, sizeof v);
          } else if (size == 1) {
            // Maps the full integer range onto 0 to 1: a byte of 255 gives 1 and 51 gives 0.2.
            v = static_cast<float>(*p) / 255.0f;
          } else {
            uint16_t s;
            std::memcpy(&s, p, sizeof s);
            v = static_cast<float>(s) / 65535.0f;
          }
        }
        // Infinities are refused along with NaN, so the matrix maths in BuildMesh starts from
        // finite numbers.
        if (!std::isfinite(v)) Fail(at, "accessors[" + std::to_string(index) + "] holds a value that is not a number");
        out.push_back(v);
      }
    }
    return out;
  }

  // Widens 8, 16 or 32 bit indices to 32 bits and checks each against vertexCount. BuildMesh uses
  // the results to index its position and normal arrays without a further check.
  std::vector<uint32_t> Indices(int index, size_t vertexCount, const std::string& at) {
    const tinygltf::Accessor& a = Accessor(index, at);
    if (a.type != TINYGLTF_TYPE_SCALAR) Fail(at, "indices are not scalars");
    // Size in bytes of one index; 0 marks a component type that cannot be an index, such as float
    // or a signed integer.
    const int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                 : 0;
    if (!size) Fail(at, "indices are not unsigned integers");
    const uint8_t* base = nullptr;
    size_t stride = 0;
    Span(a, index, at, base, stride);
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* p = base + i * stride;
      uint32_t v = 0;
      if (size == 1) v = *p;
      if (size == 2) {
        uint16_t s;
        std::memcpy(&s, p, 2);
        v = s;
      }
      if (size == 4) std::memcpy(&v, p, 4);
      // Valid indices run from 0 to vertexCount - 1, so with 8 vertices an index of 8 already
      // fails.
      if (v >= vertexCount)
        Fail(at, "index " + std::to_string(v) + " at " + std::to_string(i) + " is past the " +
                     std::to_string(vertexCount) + " vertices");
      out[i] = v;
    }
    return out;
  }

  // Reports by throwing, which lets nested helpers and lambdas give up without passing errors
  // along. ParseModel's catch turns the throw into a returned error, so a Reader has to be used
  // inside that try block.
  [[noreturn]] void Fail(const std::string& at, std::string reason) const {
    throw LoadError{file_, at, std::move(reason), ""};
  }

 private:
  // Looks up an accessor and refuses the kinds the readers do not handle. Span relies on the count
  // being at least 1 when it computes count - 1.
  const tinygltf::Accessor& Accessor(int index, const std::string& at) const {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size())
      Fail(at, "no accessor " + std::to_string(index) + " (the file has " + std::to_string(gltf_.accessors.size()) + ")");
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) Fail(at, "accessors[" + std::to_string(index) + "] is sparse, which models do not use");
    if (a.count == 0) Fail(at, "accessors[" + std::to_string(index) + "] is empty");
    return a;
  }

  // Checks that every element lies inside its buffer view and the view inside its buffer.
  void Span(const tinygltf::Accessor& a, int index, const std::string& at, const uint8_t*& base, size_t& stride) const {
    const std::string name = "accessors[" + std::to_string(index) + "]";
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gltf_.bufferViews.size())
      Fail(at, name + " has no buffer view " + std::to_string(a.bufferView));
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      Fail(at, "bufferViews[" + std::to_string(a.bufferView) + "] has no buffer " + std::to_string(view.buffer));
    const std::vector<unsigned char>& data = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    // The offset is compared first so that the unsigned subtraction after it cannot wrap round to
    // a huge size.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      Fail(at, "bufferViews[" + std::to_string(a.bufferView) + "] runs past the end of its buffer (" +
                   std::to_string(data.size()) + " bytes)");
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // Must come before the casts to size_t below, where a negative size would turn into an
    // enormous one.
    if (components <= 0 || size <= 0) Fail(at, name + " has an unknown type");
    const size_t element = static_cast<size_t>(components) * static_cast<size_t>(size);
    // A byteStride of 0 means tightly packed elements: a VEC3 of floats then steps by 12 bytes.
    // Interleaved data gives a larger stride.
    stride = view.byteStride ? view.byteStride : element;
    if (stride < element) Fail(at, "bufferViews[" + std::to_string(a.bufferView) + "] strides less than an element");
    // The last element's end, reckoned so that no product can overflow.
    const size_t room = view.byteLength;
    // Only the last element's own bytes must fit, not a full stride after it. With a 36 byte view,
    // 12 byte elements and a stride of 24, (36 - 12) / 24 = 1, so two elements fit and a third
    // fails. The first two tests keep the subtractions from wrapping.
    if (a.byteOffset > room || element > room - a.byteOffset || (a.count - 1) > (room - a.byteOffset - element) / stride)
      Fail(at, name + " holds " + std::to_string(a.count) + " elements, more than its buffer view's " +
                   std::to_string(view.byteLength) + " bytes");
    base = data.data() + view.byteOffset + a.byteOffset;
  }

  // Both members are references, so the model and the file name must outlive the Reader; in
  // ParseModel they do.
  const tinygltf::Model& gltf_;
  const std::string& file_;
};

// The node's transform relative to its parent. Parts that are absent count as identity, so a bare
// node gives the identity matrix.
glm::mat4 LocalMatrix(const tinygltf::Node& node) {
  // An explicit matrix wins over translation, rotation and scale. glTF and glm both store it
  // column by column, so the 16 values copy straight across.
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    return m;
  }
  // Built as translation * rotation * scale, so a point is scaled first, then turned, then moved;
  // another order would shear or displace rotated parts.
  glm::mat4 m(1);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vec3(node.translation[0], node.translation[1], node.translation[2]));
  // glTF stores a quaternion as x, y, z, w while glm's constructor takes w first, hence index 3
  // leading.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, Vec3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

// One mesh's primitives joined and turned into the game's axes, placed by its node.
std::shared_ptr<const ModelMesh> BuildMesh(Reader& reader, const tinygltf::Model& gltf, int meshIndex,
                                           const glm::mat4& place, const std::string& name) {
  auto out = std::make_shared<ModelMesh>();
  out->name = name;
  // Not checked here: the caller must already have verified that meshIndex lies within
  // gltf.meshes.
  const tinygltf::Mesh& mesh = gltf.meshes[static_cast<size_t>(meshIndex)];
  // Normals need the inverse transpose to stay perpendicular under uneven scale: where x is scaled
  // by 2, a normal's x is scaled by 0.5. It is rescaled to unit length later.
  const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
  // glTF is right-handed: mirroring x, and so the winding, gives the game's left-handed axes.
  const bool mirrored = glm::determinant(glm::mat3(place)) < 0;
  for (size_t p = 0; p < mesh.primitives.size(); ++p) {
    const tinygltf::Primitive& prim = mesh.primitives[p];
    const std::string at = "meshes[" + std::to_string(meshIndex) + "].primitives[" + std::to_string(p) + "]";
    // Mode -1 counts as unset, and glTF's default for that is triangles. Strips, fans, lines and
    // points are refused.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
      reader.Fail(at + ".mode", "only triangles are drawn (mode 4), not mode " + std::to_string(prim.mode));
    // Gives the accessor index for an attribute, or -1 when the primitive lacks it.
    auto attribute = [&prim](const char* key) {
      auto it = prim.attributes.find(key);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    const int positionAt = attribute("POSITION");
    if (positionAt < 0) reader.Fail(at + ".attributes", "no POSITION");
    const std::vector<float> positions = reader.Floats(positionAt, TINYGLTF_TYPE_VEC3, at + ".attributes.POSITION");
    const size_t count = positions.size() / 3;
    // Every attribute must hold one entry per position, because the vertex loop below uses one
    // index for all of them. For example, 24 normal floats at 3 each match 8 positions.
    auto same = [&](const std::vector<float>& values, size_t per, const char* key) {
      if (values.size() / per != count)
        reader.Fail(at + ".attributes." + key, std::to_string(values.size() / per) + " values for " +
                                                   std::to_string(count) + " positions");
    };
    std::vector<float> normals, uvs, colors;
    if (int i = attribute("NORMAL"); i >= 0) {
      normals = reader.Floats(i, TINYGLTF_TYPE_VEC3, at + ".attributes.NORMAL");
      same(normals, 3, "NORMAL");
    }
    if (int i = attribute("TEXCOORD_0"); i >= 0) {
      uvs = reader.Floats(i, TINYGLTF_TYPE_VEC2, at + ".attributes.TEXCOORD_0");
      same(uvs, 2, "TEXCOORD_0");
    }
    if (int i = attribute("COLOR_0"); i >= 0) {
      colors = reader.Floats(i, TINYGLTF_TYPE_VEC4, at + ".attributes.COLOR_0", true);
      same(colors, 4, "COLOR_0");
    }
    std::vector<uint32_t> indices;
    // Without an index accessor the vertices are used in file order, each three making a triangle,
    // so the rest of the loop needs no second path.
    if (prim.indices >= 0) {
      indices = reader.Indices(prim.indices, count, at + ".indices");
    } else {
      indices.resize(count);
      for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
    }
    // Covers generated indices too: an unindexed primitive with 7 positions fails here.
    if (indices.size() % 3) reader.Fail(at + ".indices", std::to_string(indices.size()) + " indices are not whole triangles");
    // White leaves vertex colours unchanged when there is no material or it gives no four-part
    // factor.
    Vec4 base(1);
    if (prim.material >= 0) {
      if (static_cast<size_t>(prim.material) >= gltf.materials.size())
        reader.Fail(at + ".material", "no material " + std::to_string(prim.material));
      const std::vector<double>& f = gltf.materials[static_cast<size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) base = Vec4(f[0], f[1], f[2], f[3]);
    }
    if (normals.empty()) {
      // Smooth normals from the faces around each vertex.
      normals.assign(count * 3, 0);
      for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        auto pos = [&](uint32_t i) { return Vec3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]); };
        // The cross product is left unnormalised, so its length is twice the triangle's area and
        // large faces weigh more in a shared vertex's normal. The sums are brought to unit length
        // in the vertex loop.
        Vec3 n = glm::cross(pos(indices[t + 1]) - pos(indices[t]), pos(indices[t + 2]) - pos(indices[t]));
        for (int k = 0; k < 3; ++k)
          for (int c = 0; c < 3; ++c) normals[indices[t + k] * 3 + c] += n[c];
      }
    }
    // Indices in a primitive start from 0, so they are shifted by the vertices already joined.
    // After a first primitive of 24 vertices, index 0 of the second becomes 24.
    const auto first = static_cast<uint32_t>(out->vertices.size());
    for (size_t i = 0; i < count; ++i) {
      ModelVertex v;
      Vec3 p = Vec3(place * Vec4(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2], 1));
      Vec3 n = normalPlace * Vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
      float length = glm::length(n);
      // Opposing faces or zero-area triangles can sum to a zero normal; pointing up avoids a
      // division by zero.
      n = length > 1e-12f ? n / length : Vec3(0, 1, 0);
      // The mirror comes after the placement, so the whole node chain is evaluated in glTF's axes.
      // The normal has to be flipped along with the position.
      v.position = Vec3(-p.x, p.y, p.z);
      v.normal = Vec3(-n.x, n.y, n.z);
      // glTF puts v = 0 at the top of the picture and ModelVertex wants it at the bottom, so 0.25
      // becomes 0.75.
      if (!uvs.empty()) v.uv = Vec2(uvs[i * 2], 1 - uvs[i * 2 + 1]);
      v.color = base;
      if (!colors.empty()) v.color *= Vec4(colors[i * 4], colors[i * 4 + 1], colors[i * 4 + 2], colors[i * 4 + 3]);
      out->vertices.push_back(v);
    }
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      uint32_t a = first + indices[t], b = first + indices[t + 1], c = first + indices[t + 2];
      // A placement with negative scale reverses the winding once already. Swapping here cancels
      // the swap in the next line, so a triangle 0, 1, 2 comes out as 0, 1, 2 when mirrored and as
      // 0, 2, 1 otherwise.
      if (mirrored) std::swap(b, c);
      out->indices.insert(out->indices.end(), {a, c, b});
    }
  }
  // Each primitive that got this far added at least one triangle, so this catches a mesh that
  // lists no primitives.
  if (out->indices.empty()) reader.Fail("meshes[" + std::to_string(meshIndex) + "]", "no triangles");
  return out;
}

// Tells tinygltf that each image was handled, so no picture is decoded and an unreadable one does
// not fail the model.
bool IgnoreImages(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;  // models are coloured by their materials' factors and the scene's textures
}

}  // namespace

// The caller shares ownership of the mesh, so it outlives the Model and the cache entry it came
// from. An unknown name gives nullptr.
std::shared_ptr<const ModelMesh> Model::Find(std::string_view node) const {
  auto it = meshes.find(node);
  return it == meshes.end() ? nullptr : it->second;
}

// Works in stages: decode the container, check the version, map each node to its parent, then
// build one mesh per named node. The first problem found ends the parse and no partial model is
// returned.
LoadResult<std::shared_ptr<const Model>> ParseModel(std::string_view bytes, const std::string& file,
                                                    const std::string& baseDir) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&IgnoreImages, nullptr);
  tinygltf::Model gltf;
  std::string error, warning;
  const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
  // The loader takes its length as unsigned int, so this has to come before the casts below.
  if (bytes.size() > 0x7fffffffu) return LoadError{file, "", "too big for a model", ""};
  bool ok = false;
  // An exception from the loader leaves ok false and is reported the same way as an ordinary
  // failure.
  try {
    ok = binary ? loader.LoadBinaryFromMemory(&gltf, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned>(bytes.size()), baseDir)
                : loader.LoadASCIIFromString(&gltf, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size()),
                                             baseDir);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!ok) {
    // Our own reader says where broken JSON breaks.
    if (!binary)
      if (auto parsed = ParseJson(std::string(bytes), file); !parsed) return parsed.error();
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return LoadError{file, "", "not a glTF 2.0 file: " + (error.empty() ? std::string("unreadable") : error), ""};
  }
  // Any 2.x version is accepted; 1.0 is refused because its layout differs.
  if (!gltf.asset.version.starts_with("2."))
    return LoadError{file, "asset.version", "glTF " + gltf.asset.version + ", not 2.0", ""};
  auto model = std::make_shared<Model>();
  model->file = file;
  try {
    Reader reader(gltf, file);
    // Every node's parent, to place a mesh by the nodes above it.
    std::vector<int> parent(gltf.nodes.size(), -1);
    for (size_t n = 0; n < gltf.nodes.size(); ++n)
      for (int child : gltf.nodes[n].children) {
        const std::string at = "nodes[" + std::to_string(n) + "].children";
        if (child < 0 || static_cast<size_t>(child) >= gltf.nodes.size()) reader.Fail(at, "no node " + std::to_string(child));
        // A single parent per node makes the upward walk below unambiguous. A node that lists the
        // same child twice is caught here as well.
        if (parent[static_cast<size_t>(child)] >= 0) reader.Fail(at, "node " + std::to_string(child) + " has two parents");
        parent[static_cast<size_t>(child)] = static_cast<int>(n);
      }
    for (size_t n = 0; n < gltf.nodes.size(); ++n) {
      const tinygltf::Node& node = gltf.nodes[n];
      // An unnamed mesh could not be asked for, so it is skipped. Skipped nodes still count as
      // parents when their children are placed.
      if (node.mesh < 0 || node.name.empty()) continue;
      const std::string at = "nodes[" + std::to_string(n) + "]";
      if (static_cast<size_t>(node.mesh) >= gltf.meshes.size()) reader.Fail(at + ".mesh", "no mesh " + std::to_string(node.mesh));
      // Names are the keys of model->meshes, so a duplicate would be dropped silently by emplace.
      if (model->meshes.contains(node.name)) reader.Fail(at + ".name", "a second node named '" + node.name + "'");
      glm::mat4 place = LocalMatrix(node);
      size_t steps = 0;
      for (int up = parent[n]; up >= 0; up = parent[static_cast<size_t>(up)]) {
        // A chain without a loop has fewer ancestors than there are nodes, so exceeding that count
        // proves a loop, which would otherwise run forever.
        if (++steps > gltf.nodes.size()) reader.Fail(at, "its parents form a loop");
        // The parent goes on the left: for a node C under B under A the result is A * B * C.
        place = LocalMatrix(gltf.nodes[static_cast<size_t>(up)]) * place;
      }
      model->meshes.emplace(node.name, BuildMesh(reader, gltf, node.mesh, place, node.name));
    }
  } catch (LoadError& e) {
    return e;
  }
  if (model->meshes.empty()) return LoadError{file, "nodes", "no named node with a mesh", ""};
  return std::shared_ptr<const Model>(std::move(model));
}

LoadResult<std::shared_ptr<const Model>> LoadModelFile(const std::string& path, const std::string& file) {
  std::error_code ec;
  // Tested first because on some systems a folder opens as a stream and fails only on reading. The
  // error_code form does not throw; a missing path is left for the open below to report.
  if (std::filesystem::is_directory(path, ec)) return LoadError{file, "", "is a folder, not a file", ""};
  std::ifstream in(path, std::ios::binary);
  if (!in) return LoadError{file, "", "no such file", ""};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return LoadError{file, "", "could not be read", ""};
  // Buffers that the file names by relative path are looked for in its own folder.
  return ParseModel(bytes, file, std::filesystem::path(path).parent_path().string());
}

MeshPath ParseMeshPath(std::string_view text, std::string& reason) {
  reason.clear();
  // Splits at the last '#', so a file name may contain one but a node name may not:
  // "a#b.gltf#Head" gives "a#b.gltf" and "Head".
  const size_t hash = text.rfind('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 == text.size()) {
    reason = "a model is written \"file#node\", as \"models/Cat.gltf#Head\"";
    return {};
  }
  MeshPath path{std::string(text.substr(0, hash)), std::string(text.substr(hash + 1))};
  // The comparison is case sensitive, so "Cat.GLTF" is refused.
  if (!path.file.ends_with(".gltf") && !path.file.ends_with(".glb")) {
    reason = "'" + path.file + "' is not a .gltf or .glb file";
    return {};
  }
  return path;
}

namespace {

// A local static is built on first use, so the cache also works when called while other globals
// are being initialised. Hold this lock for every access to Cache().
std::mutex& CacheLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::shared_ptr<const Model>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Model>, std::less<>> files;
  return files;
}

}  // namespace

// The lock is not held while the file is read, so a slow load does not block lookups of other
// files. Two threads may therefore both load the same file.
LoadResult<std::shared_ptr<const Model>> Models::File(const std::string& assetsDir, const std::string& file) {
  const std::string full = assetsDir.empty() ? file : assetsDir + "/" + file;
  {
    std::lock_guard lock(CacheLock());
    if (auto it = Cache().find(full); it != Cache().end()) return it->second;
  }
  auto loaded = LoadModelFile(full, file);
  if (!loaded) return loaded;
  std::lock_guard lock(CacheLock());
  // If another thread stored the file first, try_emplace keeps that entry and returns it, so both
  // callers share one Model.
  return Cache().try_emplace(full, loaded.value()).first->second;
}

LoadResult<std::shared_ptr<const ModelMesh>> Models::Mesh(const std::string& assetsDir, std::string_view meshPath) {
  std::string reason;
  MeshPath path = ParseMeshPath(meshPath, reason);
  // The file field stays empty because the text could not be split into a file and a node.
  if (!reason.empty()) return LoadError{"", "", reason, ""};
  auto model = File(assetsDir, path.file);
  if (!model) return model.error();
  if (auto mesh = model.value()->Find(path.node)) return mesh;
  std::string known;
  for (const auto& [name, mesh] : model.value()->meshes) {
    // Checked before a name is added, so the list may pass 200 characters by one name before it is
    // cut off.
    if (known.size() > 200) {
      known += ", ...";
      break;
    }
    known += (known.empty() ? "" : ", ") + name;
  }
  return LoadError{path.file, "", "no node named '" + path.node + "' (it has " + known + ")", ""};
}

// Meshes and models already handed out stay alive through their shared pointers. A load under way
// in another thread still stores its result afterwards.
void Models::Forget() {
  std::lock_guard lock(CacheLock());
  Cache().clear();
}

}  // namespace platform
