#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A small image, generated or loaded; the host uploads it to draw.
class Texture final : public Asset {
 public:
  static constexpr std::string_view kKind = "Texture";
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }
  int width = 1, height = 1;
  Color color;       // flat colour when no pixels are given
  std::string file;  // optional image file under assets/, relative
  // Repeat: texture coordinates past 0..1 tile the picture (floors, wallpaper); Clamp: they stretch
  // its edge.
  enum class WrapMode { Clamp, Repeat };
  WrapMode wrapMode = WrapMode::Clamp;
};

class Sprite final : public Asset {
 public:
  static constexpr std::string_view kKind = "Sprite";
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }
  std::shared_ptr<Texture> texture;
  Vec4 rect{0, 0, 1, 1};  // x, y, w, h in texture fractions
};

// Shared between scenes: a change made in one scene is seen in the next.
class Material final : public Asset {
 public:
  static constexpr std::string_view kKind = "Material";
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }
  Color color;
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureScale{1, 1};  // how often the main texture repeats across each face
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;  // "_EmissionMap", ...

  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
};

class AudioClip final : public Asset {
 public:
  static constexpr std::string_view kKind = "AudioClip";
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }
  float length = 1;  // seconds
  std::string file;  // optional sound file under assets/, relative
};

// Keys with tangents, evaluated with cubic Hermite segments; clamped outside the keys.
class AnimationCurve final : public Asset {
 public:
  static constexpr std::string_view kKind = "AnimationCurve";
  struct Key {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
  };
  using Asset::Asset;
  std::string_view Kind() const override { return kKind; }
  std::vector<Key> keys;
  float Evaluate(float time) const;
};

// Every shared asset of the run, by kind and name.
class AssetStore {
 public:
  void Add(std::shared_ptr<Asset> asset);
  std::shared_ptr<Asset> Find(std::string_view kind, std::string_view name) const;
  template <class T>
  std::shared_ptr<T> Find(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(Find(T::kKind, name));
  }
  size_t Count() const { return assets_.size(); }

 private:
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>, std::less<>> assets_;
};

}  // namespace platform
