/*
 * Prepares scene geometry on the CPU, with no graphics calls. Bounding balls are built from mesh
 * boxes, moved with their objects and tested against a camera's planes, and a tracker tells which
 * objects have been still long enough to merge. MergeParts groups parts by texture, emission,
 * sidedness, ground cell and side toward the sun, writing world-space vertices into chunks;
 * AppendPlaced does the same placing for one part at the end of shared buffers. Both use
 * PlacedVertex, so a thing looks alike merged or streamed.
 */
#include "host/desktop/RenderBatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace host {

using platform::Vec3;
using platform::Vec4;

namespace {

Sphere AroundBox(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f}; }

// Normals go through the inverse transpose unnormalised, as the shader takes them for a single
// object, so merged and single objects shade alike.
glm::mat3 NormalMatrix(const glm::mat4& model) { return glm::mat3(glm::transpose(glm::inverse(model))); }

// The model matrix, tint and tiling are baked in here, so such vertices are drawn with identity
// matrices and no tint of their own.
BatchVertex PlacedVertex(const MeshVertex& v, const BatchPart& part, const glm::mat3& normalMatrix) {
  const Vec4 color(part.color.r, part.color.g, part.color.b, part.color.a);
  return {Vec3(part.model * Vec4(v.position, 1)), normalMatrix * v.normal, v.uv * part.uvScale, color * v.color};
}

}  // namespace

Sphere BoundsOf(const ShapeMesh& mesh) {
  if (mesh.vertices.empty()) return {};
  Vec3 lo = mesh.vertices[0].position, hi = lo;
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return AroundBox(lo, hi);
}

Sphere Placed(const Sphere& local, const glm::mat4& model) {
  // Column lengths are the axis scales: scales 1, 3 and 2 turn a ball of radius 2 into one of
  // radius 6.
  float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return {Vec3(model * Vec4(local.center, 1)), local.radius * scale};
}

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major): a point is inside when every row-sum below is >= 0.
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  planes_[0] = row(3) + row(0);
  planes_[1] = row(3) - row(0);
  planes_[2] = row(3) + row(1);
  planes_[3] = row(3) - row(1);
  planes_[4] = row(3) + row(2);
  planes_[5] = row(3) - row(2);
  for (glm::vec4& p : planes_) {
    // With unit normals the plane equation gives a distance in world units, which Sees compares
    // with the radius.
    float n = glm::length(Vec3(p));
    if (n > 0) p /= n;
  }
}

bool Frustum::Sees(const Sphere& s) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(Vec3(p), s.center) + p.w < -s.radius) return false;
  return true;
}

bool SettleTracker::Settled(const void* object, uint64_t look, uint64_t frame) {
  auto [it, added] = seen_.try_emplace(object, Seen{look, frame, frame});
  Seen& s = it->second;
  s.last = frame;
  const uint64_t still = frames_ << s.wakes;
  if (!added && s.look != look) {
    // Just a move after a full rest counts as a wake. With frames_ at 30 the wait grows 30, 60,
    // 120, 240 and stops at 480.
    if (frame - s.since >= still) s.wakes = std::min(s.wakes + 1, 4);
    s.look = look;
    s.since = frame;
  }
  return frame - s.since >= (frames_ << s.wakes);
}

void SettleTracker::ForgetBefore(uint64_t frame) {
  std::erase_if(seen_, [frame](const auto& entry) { return entry.second.last < frame; });
}

uint64_t HashBytes(const void* data, size_t size, uint64_t hash) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

void AppendPlaced(const BatchPart& part, std::vector<BatchVertex>& vertices, std::vector<uint32_t>& indices) {
  if (!part.mesh) return;
  const glm::mat3 normalMatrix = NormalMatrix(part.model);
  // Taken before the vertices go in: the part's indices start at 0 and are shifted past what is
  // there.
  const auto base = static_cast<uint32_t>(vertices.size());
  for (const MeshVertex& v : part.mesh->vertices) vertices.push_back(PlacedVertex(v, part, normalMatrix));
  for (uint32_t i : part.mesh->indices) indices.push_back(base + i);
}

std::vector<BatchChunk> MergeParts(const std::vector<BatchPart>& parts, float cell, std::optional<Vec3> sun) {
  using Key = std::tuple<unsigned, unsigned, bool, int, int, bool>;
  std::map<Key, size_t> index;
  std::vector<BatchChunk> chunks;
  std::vector<std::pair<Vec3, Vec3>> boxes;
  cell = std::max(cell, 0.001f);
  std::vector<bool> sunward;
  for (const BatchPart& part : parts) {
    if (!part.mesh || part.mesh->indices.empty()) continue;
    const glm::mat3 normalMatrix = NormalMatrix(part.model);
    const std::vector<uint32_t>& indices = part.mesh->indices;
    // One flag per triangle; without a sun, or for a two-sided mesh, they stay true and one chunk
    // takes the whole part.
    sunward.assign(indices.size() / 3, true);
    // Either side of a two-sided face may be the one seen. A face edge-on to the sun (to rounding)
    // gets too little of it to show a shadow.
    if (sun && !part.mesh->doubleSided)
      for (size_t t = 0; t < sunward.size(); ++t) {
        bool toward = false;
        for (size_t k = 0; k < 3 && !toward; ++k)
          toward = glm::dot(platform::Normalized(normalMatrix * part.mesh->vertices[indices[t * 3 + k]].normal), -*sun) > 1e-3f;
        sunward[t] = toward;
      }
    for (bool facing : {true, false}) {
      // A side with no triangles is skipped, so no chunk or vertices are made for it.
      if (std::find(sunward.begin(), sunward.end(), facing) == sunward.end()) continue;
      // Rounding with floor puts -0.5 in cell -1; a bare cast would join it with 0.5 in cell 0.
      Key key{part.texture, part.emission, part.mesh->doubleSided,
              static_cast<int>(std::floor(part.bounds.center.x / cell)),
              static_cast<int>(std::floor(part.bounds.center.z / cell)), facing};
      auto [it, added] = index.try_emplace(key, chunks.size());
      if (added) {
        BatchChunk chunk;
        chunk.texture = part.texture;
        chunk.emission = part.emission;
        chunk.doubleSided = part.mesh->doubleSided;
        chunk.sunward = facing;
        chunks.push_back(std::move(chunk));
        // An inside-out box, which the first vertex sets to its own position.
        boxes.emplace_back(Vec3(INFINITY), Vec3(-INFINITY));
      }
      BatchChunk& chunk = chunks[it->second];
      auto& [lo, hi] = boxes[it->second];
      const auto base = static_cast<uint32_t>(chunk.vertices.size());
      // A part split between both sides puts its full vertex list in each chunk, so its indices
      // need no remapping.
      for (const MeshVertex& v : part.mesh->vertices) {
        chunk.vertices.push_back(PlacedVertex(v, part, normalMatrix));
        lo = glm::min(lo, chunk.vertices.back().position);
        hi = glm::max(hi, chunk.vertices.back().position);
      }
      for (size_t t = 0; t < sunward.size(); ++t)
        if (sunward[t] == facing)
          for (size_t k = 0; k < 3; ++k) chunk.indices.push_back(base + indices[t * 3 + k]);
    }
  }
  for (size_t i = 0; i < chunks.size(); ++i) chunks[i].bounds = AroundBox(boxes[i].first, boxes[i].second);
  return chunks;
}

}  // namespace host
