/*
 * Finds the active cameras of a world and builds the matrices that take world points to the
 * screen. ViewportPointToRay goes the other way by inverting the product of those same two
 * matrices, so picking agrees with drawing as long as both use the same aspect.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform {

void Camera::Register(TypeBuilder<Camera>& t) {
  t.Group("Projection")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Group("Output")
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("viewportOrigin", &Camera::viewportOrigin)
      .Field("viewportSize", &Camera::viewportSize);
}
PLATFORM_REGISTER_COMPONENT(Camera);

std::vector<Camera*> Camera::AllActive(const World& world) {
  std::vector<Camera*> out;
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps cameras of equal depth in the order the world listed them.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main(const World& world) {
  Camera* first = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // Remembered as the fallback, while the loop goes on looking for a tagged camera.
    if (!first) first = c;
  }
  return first;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  glm::mat4 placement = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  // The platform's forward is +z; the renderer's camera looks down -z, hence the mirror.
  return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // The limits keep bad settings from dividing by zero: a near plane of 0 becomes 0.001, and a far
  // plane at or before it is pushed just beyond.
  float nearPlane = std::max(nearClipPlane, 1e-3f);
  float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-3f), nearPlane,
                          farPlane);
}

void Camera::ViewportPointToRay(Vec2 point, Vec2 viewportSize, Vec3& origin, Vec3& direction) const {
  Vec2 size = glm::max(viewportSize, Vec2(1));
  // Maps pixels to -1..1: x = 600 in a width of 800 gives 0.5.
  Vec2 ndc = point / size * 2.0f - 1.0f;
  glm::mat4 inverse = glm::inverse(ProjectionMatrix(size.x / size.y) * ViewMatrix());
  Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
  Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
  // Dividing by w undoes the perspective projection.
  origin = Vec3(nearPoint) / nearPoint.w;
  direction = Normalized(Vec3(farPoint) / farPoint.w - origin);
}

}  // namespace platform
