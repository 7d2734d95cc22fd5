#include "host/desktop/UiFill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace host {
namespace {

using platform::FillMethod;
using platform::Vec2;

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

struct Mapper {
  const platform::UiRect& rect;
  platform::Vec4 uvRect;
  // From 0..1 across the rect to a vertex.
  UiVertex operator()(Vec2 n) const {
    return {rect.min + n * rect.size(), Vec2(uvRect.x, uvRect.y) + n * Vec2(uvRect.z, uvRect.w)};
  }
};

void AddBox(std::vector<UiVertex>& out, const Mapper& map, Vec2 lo, Vec2 hi) {
  UiVertex a = map(lo), b = map({hi.x, lo.y}), c = map(hi), d = map({lo.x, hi.y});
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from `from` (inside the unit square or on its edge) leaves the square.
Vec2 ExitPoint(Vec2 from, float degrees) {
  float a = degrees / kDegrees;
  Vec2 d(std::cos(a), std::sin(a));
  float t = std::numeric_limits<float>::max();
  if (d.x > 1e-6f) t = std::min(t, (1 - from.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - from.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
  return glm::clamp(from + d * t, Vec2(0), Vec2(1));
}

// A fan about `centre` from `start` degrees through `sweep` degrees (negative: clockwise), with the
// square's corners inside the sweep as extra points so the cut edge stays exact.
void AddWedge(std::vector<UiVertex>& out, const Mapper& map, Vec2 centre, float start, float sweep) {
  if (std::abs(sweep) < 1e-4f) return;
  std::vector<float> angles{start, start + sweep};
  for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
    Vec2 d = corner - centre;
    if (glm::length(d) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) * kDegrees;
    // The corner's angle taken into the sweep's range, if it falls inside.
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (float k = -720; k <= 720; k += 360)
      if (a + k > lo && a + k < hi) angles.push_back(a + k);
  }
  std::sort(angles.begin(), angles.end());
  UiVertex c = map(centre);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    if (angles[i + 1] - angles[i] < 1e-5f) continue;
    out.push_back(c);
    out.push_back(map(ExitPoint(centre, angles[i])));
    out.push_back(map(ExitPoint(centre, angles[i + 1])));
  }
}

}  // namespace

std::vector<UiVertex> FillTriangles(const platform::UiRect& rect, platform::Vec4 uvRect, platform::ImageType type,
                                    FillMethod method, int origin, bool clockwise, float amount) {
  std::vector<UiVertex> out;
  Mapper map{rect, uvRect};
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (type == platform::ImageType::Simple || amount >= 1) {
    AddBox(out, map, Vec2(0), Vec2(1));
    return out;
  }
  if (amount <= 0) return out;
  const float turn = clockwise ? -1.0f : 1.0f;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1)
        AddBox(out, map, {1 - amount, 0}, {1, 1});
      else
        AddBox(out, map, {0, 0}, {amount, 1});
      break;
    case FillMethod::Vertical:
      if (origin == 1)
        AddBox(out, map, {0, 1 - amount}, {1, 1});
      else
        AddBox(out, map, {0, 0}, {1, amount});
      break;
    case FillMethod::Radial90: {
      // Origins: bottom left, top left, top right, bottom right; the fan sweeps the quarter turn
      // between the corner's two edges.
      static constexpr Vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr float kInward[4] = {45, -45, -135, 135};
      int o = std::clamp(origin, 0, 3);
      AddWedge(out, map, kCorners[o], kInward[o] - turn * 45, turn * 90 * amount);
      break;
    }
    case FillMethod::Radial180: {
      // Origins: bottom, left, top, right edge; the fan turns about that edge's middle.
      static constexpr Vec2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr float kInward[4] = {90, 0, -90, 180};
      int o = std::clamp(origin, 0, 3);
      AddWedge(out, map, kEdges[o], kInward[o] - turn * 90, turn * 180 * amount);
      break;
    }
    case FillMethod::Radial360: {
      // Origins: bottom, right, top, left: the direction the fill starts from.
      static constexpr float kStart[4] = {-90, 0, 90, 180};
      AddWedge(out, map, {0.5f, 0.5f}, kStart[std::clamp(origin, 0, 3)], turn * 360 * amount);
      break;
    }
  }
  return out;
}

}  // namespace host
