/*
 * Looks up material textures by property name, samples animation curves and keeps the run's assets
 * in a map keyed by kind and name. Lookups that find nothing return null.
 */
#include "platform/core/Assets.h"

namespace platform {

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (property == "_MainTex") {
    mainTexture = std::move(texture);
    return;
  }
  textures[std::string(property)] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  if (property == "_MainTex") return mainTexture;
  auto it = textures.find(property);
  return it == textures.end() ? nullptr : it->second;
}

// Expects keys in ascending time order. With flat tangents, keys (0, 0) and (2, 10) give at t =
// 0.5: s = 0.25, h01 = 0.15625, result 1.5625.
float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AssetStore::Add(std::shared_ptr<Asset> asset) {
  if (!asset) return;
  // A second asset of the same kind and name replaces the first; holders of the old pointer keep
  // the old asset.
  assets_[{std::string(asset->Kind()), asset->Name()}] = std::move(asset);
}

std::shared_ptr<Asset> AssetStore::Find(std::string_view kind, std::string_view name) const {
  auto it = assets_.find(std::pair<std::string, std::string>(kind, name));
  return it == assets_.end() ? nullptr : it->second;
}

}  // namespace platform
