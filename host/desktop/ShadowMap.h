#pragma once

#include "host/desktop/RenderBatch.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Where the sun's shadow map lies: a square column along the light around what the camera looks
// at. It moves in whole steps, so the depth of what stays put is drawn once and kept while the
// camera wanders inside one step.
struct ShadowRegion {
  glm::mat4 viewProjection{1};  // world to the map's clip space
  glm::mat4 lookup{1};          // world to the map's texture coordinates and compared depth
  uint64_t key = 0;             // the same key, the same region
  int steps[3] = {0, 0, 0};     // where it stands, in steps: across the light twice, then along it
};

// The steps a region's side (and its depth either side) is cut into.
constexpr int kShadowRegionSteps = 8;

// A square of `side` units across the light, centred `side` * 0.3 ahead of `eye` along the ground
// part of `forward` and snapped to steps of side / kShadowRegionSteps; its depth runs `depth` units
// either side of the eye along `light` (snapped too). The lookup sits a little nearer the sun than
// what it compares, so a lit face does not shadow itself.
ShadowRegion FitShadowRegion(platform::Vec3 eye, platform::Vec3 forward, platform::Vec3 light, float side,
                             float depth);

// The height of what roofs the eye: the lowest bottom of the wide boxes right above it, or
// infinity under the open sky. Casters are cut off there, so a ceiling leaves its room in the sun.
struct Box {
  platform::Vec3 lo{0}, hi{0};
};
float RoofOver(platform::Vec3 eye, const Box* boxes, size_t count);
// The box around `local` once placed by `model`.
Box PlacedBox(const Box& local, const glm::mat4& model);
Box BoxOf(const ShapeMesh& mesh);

// Whether the sun's shadows are drawn unless asked otherwise: yes, but not on Mesa's software
// renderer when it draws on a single thread (`lpThreads`: its LP_NUM_THREADS, or null; `cores`
// else), where they would cost the frame rate.
bool ShadowsByDefault(std::string_view glRenderer, const char* lpThreads, unsigned cores);

// Two depth targets of `size` squared: the cached depth of what stays put, and the live one the
// scene reads, which starts each frame as a copy of the cache and gets what moves drawn over it.
// Drawing into either leaves its framebuffer bound with the map's viewport; the caller binds the
// window's framebuffer back.
class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // A rectangle of texels, from x0, y0 up to but not including x1, y1.
  struct Texels {
    int x0, y0, x1, y1;
  };
  static Texels Unite(const Texels& a, const Texels& b);
  static bool Overlap(const Texels& a, const Texels& b);
  // Adds `t` to `areas`, joined to the one it grows least when they are near each other (each
  // copy has a fixed cost) or when there are eight already; far apart things (the cat here, a
  // walker there) keep areas of their own, so the gap between them is not copied.
  static void AddGrouped(std::vector<Texels>& areas, const Texels& t);

  // Empty, or why the map cannot be drawn (then the scene goes without shadows).
  const std::string& error() const { return error_; }
  int size() const { return size_; }

  // Clears the cache for drawing what stays put.
  void BeginCached();
  // Moves the cache by whole texels across the map (what was at x, y goes to x + dx, y + dy), for
  // a region that moved by whole steps, and adds the strips that came in to `uncovered`: they still
  // hold old depth, to be cleared and drawn (BeginCachedIn). The live map gets a whole copy next.
  void ScrollCache(int dx, int dy, std::vector<Texels>& uncovered);
  // Clears only `area` of the cache for drawing again what stays put there, with the scissor test
  // on (the caller turns it off); the area goes to the live map with the next copy.
  void BeginCachedIn(const Texels& area);
  // The texels a ball's shadow may touch, placed through `viewProjection` (the region's), with a
  // margin; nothing when that misses the map.
  std::optional<Texels> Footprint(const Sphere& bounds, const glm::mat4& viewProjection) const;
  // Copies the cache into the live map: all of it after the cache was drawn whole or moved, else
  // where last frame's moving things were and where the cache was drawn again.
  void CopyCacheToLive();
  // Binds the live map for drawing what moves over it.
  void BindLive();
  // Marks where a moving thing is about to be drawn, by its ball placed through `viewProjection`
  // (the region's), so that the next frame wipes it from the live map.
  void MarkMoving(const Sphere& bounds, const glm::mat4& viewProjection);
  unsigned liveTexture() const { return live_; }

 private:
  int size_;
  bool cacheChanged_ = true;
  std::vector<Texels> marked_;  // where moving things were drawn into the live map
  std::string error_;
  unsigned cached_ = 0, live_ = 0;
  unsigned cachedFbo_ = 0, liveFbo_ = 0;
};

}  // namespace host
