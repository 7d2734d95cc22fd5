#include "host/desktop/ShadowMap.h"

#include "host/desktop/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace host {

using namespace host::gl;
using platform::Vec3;
using platform::Vec4;

ShadowRegion FitShadowRegion(Vec3 eye, Vec3 forward, Vec3 light, float side, float depth) {
  side = std::max(side, 0.01f);
  depth = std::max(depth, 0.01f);
  const Vec3 d = platform::Normalized(light);
  const Vec3 across = std::abs(d.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 right = platform::Normalized(glm::cross(across, d));
  const Vec3 up = glm::cross(d, right);

  Vec3 ahead(forward.x, 0, forward.z);
  if (glm::length(ahead) > 1e-4f) ahead = platform::Normalized(ahead) * (side * 0.3f);
  const Vec3 centre = eye + ahead;
  const float step = side / kShadowRegionSteps, depthStep = depth / kShadowRegionSteps;
  const long ix = std::lround(glm::dot(centre, right) / step);
  const long iy = std::lround(glm::dot(centre, up) / step);
  const long iz = std::lround(glm::dot(eye, d) / depthStep);
  const float cx = static_cast<float>(ix) * step;
  const float cy = static_cast<float>(iy) * step;
  const float cz = static_cast<float>(iz) * depthStep;

  // Rows: x and y across the light to [-1, 1], the distance along it from cz - depth to cz + depth.
  glm::mat4 m(0);
  auto setRow = [&m](int row, Vec3 axis, float scale, float offset) {
    m[0][row] = axis.x * scale;
    m[1][row] = axis.y * scale;
    m[2][row] = axis.z * scale;
    m[3][row] = offset;
  };
  setRow(0, right, 2 / side, -cx * 2 / side);
  setRow(1, up, 2 / side, -cy * 2 / side);
  setRow(2, d, 1 / depth, -cz / depth);
  m[3][3] = 1;

  ShadowRegion region;
  region.viewProjection = m;
  // To texture space, the compared depth moved a centimetre toward the sun: the scene also looks up
  // out along grazed faces' normals, and a thicker bias would lift thin things' shadows off the floor.
  constexpr float kBias = 0.012f;
  glm::mat4 toTexture(0.5f);
  toTexture[3] = Vec4(0.5f, 0.5f, 0.5f - 0.5f * kBias / depth, 1);
  region.lookup = toTexture * m;
  uint64_t key = HashBytes(&m, sizeof m);
  region.key = key;
  region.steps[0] = static_cast<int>(ix);
  region.steps[1] = static_cast<int>(iy);
  region.steps[2] = static_cast<int>(iz);
  return region;
}

Box BoxOf(const ShapeMesh& mesh) {
  if (mesh.vertices.empty()) return {};
  Box b{mesh.vertices[0].position, mesh.vertices[0].position};
  for (const MeshVertex& v : mesh.vertices) {
    b.lo = glm::min(b.lo, v.position);
    b.hi = glm::max(b.hi, v.position);
  }
  return b;
}

Box PlacedBox(const Box& local, const glm::mat4& model) {
  Box b{Vec3(std::numeric_limits<float>::infinity()), Vec3(-std::numeric_limits<float>::infinity())};
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? local.hi.x : local.lo.x, (i & 2) ? local.hi.y : local.lo.y,
                (i & 4) ? local.hi.z : local.lo.z);
    Vec3 p(model * Vec4(corner, 1));
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

float RoofOver(Vec3 eye, const Box* boxes, size_t count) {
  // Wide enough to be a ceiling rather than a lamp or a shelf hanging over the eye.
  constexpr float kWide = 2;
  float roof = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < count; ++i) {
    const Box& b = boxes[i];
    if (b.lo.y <= eye.y || b.hi.x - b.lo.x < kWide || b.hi.z - b.lo.z < kWide) continue;
    if (eye.x < b.lo.x || eye.x > b.hi.x || eye.z < b.lo.z || eye.z > b.hi.z) continue;
    roof = std::min(roof, b.lo.y);
  }
  return roof;
}

bool ShadowsByDefault(std::string_view glRenderer, const char* lpThreads, unsigned cores) {
  if (glRenderer.find("llvmpipe") == std::string_view::npos && glRenderer.find("softpipe") == std::string_view::npos)
    return true;
  if (glRenderer.find("softpipe") != std::string_view::npos) return false;
  long threads = lpThreads && *lpThreads ? std::strtol(lpThreads, nullptr, 10) : static_cast<long>(cores);
  return threads >= 2;
}

namespace {

unsigned DepthTexture(int size) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear: one lookup compares the four nearest texels and blends the answers, so a shadow's
  // edge is a short ramp instead of a saw-tooth of whole texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Outside the region everything is in the sun.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float far[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
  return id;
}

unsigned DepthFramebuffer(unsigned texture, std::string& error) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && error.empty())
    error = "the shadow map's framebuffer is incomplete";
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return fbo;
}

}  // namespace

ShadowMap::ShadowMap(int size) : size_(std::max(size, 16)) {
  cached_ = DepthTexture(size_);
  live_ = DepthTexture(size_);
  glBindTexture(GL_TEXTURE_2D, 0);
  cachedFbo_ = DepthFramebuffer(cached_, error_);
  liveFbo_ = DepthFramebuffer(live_, error_);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &cachedFbo_);
  glDeleteFramebuffers(1, &liveFbo_);
  glDeleteTextures(1, &cached_);
  glDeleteTextures(1, &live_);
}

void ShadowMap::BeginCached() {
  cacheChanged_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, cachedFbo_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::ScrollCache(int dx, int dy, std::vector<Texels>& uncovered) {
  const int w = size_ - std::abs(dx), h = size_ - std::abs(dy);
  if (w <= 0 || h <= 0) {
    uncovered.push_back({0, 0, size_, size_});
  } else {
    // Into the live map, which then becomes the cache: a copy within one texture is undefined.
    const int sx = std::max(0, -dx), sy = std::max(0, -dy);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cachedFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, liveFbo_);
    glBlitFramebuffer(sx, sy, sx + w, sy + h, sx + dx, sy + dy, sx + dx + w, sy + dy + h, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    std::swap(cached_, live_);
    std::swap(cachedFbo_, liveFbo_);
    if (dx > 0) uncovered.push_back({0, 0, dx, size_});
    if (dx < 0) uncovered.push_back({size_ + dx, 0, size_, size_});
    if (dy > 0) uncovered.push_back({0, 0, size_, dy});
    if (dy < 0) uncovered.push_back({0, size_ + dy, size_, size_});
  }
  cacheChanged_ = true;
}

void ShadowMap::BeginCachedIn(const Texels& area) {
  glBindFramebuffer(GL_FRAMEBUFFER, cachedFbo_);
  glViewport(0, 0, size_, size_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  marked_.push_back(area);
}

ShadowMap::Texels ShadowMap::Unite(const Texels& a, const Texels& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool ShadowMap::Overlap(const Texels& a, const Texels& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

void ShadowMap::CopyCacheToLive() {
  // Same size and format: the driver copies the memory rather than drawing.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, cachedFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, liveFbo_);
  glDepthMask(GL_TRUE);
  // A whole copy of a large map costs about as much as a tenth of the frame on a software renderer.
  if (cacheChanged_) marked_.assign(1, Texels{0, 0, size_, size_});
  cacheChanged_ = false;
  for (const Texels& t : marked_)
    glBlitFramebuffer(t.x0, t.y0, t.x1, t.y1, t.x0, t.y0, t.x1, t.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  marked_.clear();
}

void ShadowMap::BindLive() {
  glBindFramebuffer(GL_FRAMEBUFFER, liveFbo_);
  glViewport(0, 0, size_, size_);
}

std::optional<ShadowMap::Texels> ShadowMap::Footprint(const Sphere& bounds, const glm::mat4& viewProjection) const {
  // Across the light the map is orthographic: the ball's shadow lies within its radius around
  // its centre, scaled as the region scales x.
  const Vec4 c = viewProjection * Vec4(bounds.center, 1);
  const float r = bounds.radius * glm::length(Vec3(viewProjection[0][0], viewProjection[1][0], viewProjection[2][0]));
  auto texel = [this](float ndc) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size_); };
  const float margin = 2;
  Texels t{static_cast<int>(std::floor(texel(c.x - r) - margin)), static_cast<int>(std::floor(texel(c.y - r) - margin)),
           static_cast<int>(std::ceil(texel(c.x + r) + margin)), static_cast<int>(std::ceil(texel(c.y + r) + margin))};
  t.x0 = std::clamp(t.x0, 0, size_);
  t.y0 = std::clamp(t.y0, 0, size_);
  t.x1 = std::clamp(t.x1, 0, size_);
  t.y1 = std::clamp(t.y1, 0, size_);
  if (t.x0 >= t.x1 || t.y0 >= t.y1) return std::nullopt;
  return t;
}

void ShadowMap::MarkMoving(const Sphere& bounds, const glm::mat4& viewProjection) {
  const std::optional<Texels> footprint = Footprint(bounds, viewProjection);
  if (!footprint) return;
  AddGrouped(marked_, *footprint);
}

void ShadowMap::AddGrouped(std::vector<Texels>& areas, const Texels& t) {
  auto area = [](const Texels& r) { return static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0); };
  constexpr int64_t kFixedCost = 32 * 32;  // about what a copy costs beyond its texels
  constexpr size_t kMostAreas = 8;
  Texels* best = nullptr;
  int64_t bestGrowth = 0;
  for (Texels& u : areas) {
    const int64_t growth = area(Unite(u, t)) - area(u);
    if (!best || growth < bestGrowth) {
      best = &u;
      bestGrowth = growth;
    }
  }
  if (best && (bestGrowth <= area(t) + kFixedCost || areas.size() >= kMostAreas))
    *best = Unite(*best, t);
  else
    areas.push_back(t);
}

}  // namespace host
