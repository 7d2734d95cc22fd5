#pragma once

#include "platform/core/World.h"
#include "platform/ui/UiEnums.h"

#include <vector>

namespace platform {

enum class CameraClearFlags { SolidColor, Depth };

inline constexpr std::array<std::string_view, 2> kCameraClearFlagsNames{"SolidColor", "Depth"};
template <>
struct FieldTraits<CameraClearFlags> : NamedEnumTraits<CameraClearFlags, 2, kCameraClearFlagsNames> {};

// A view of the scene, looking along its object's forward (+z). The host draws the active cameras
// in depth order, each into its viewport (fractions of the window), so a preview camera with a
// higher depth draws over the main one.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float depth = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // The part of the window it draws into, in fractions of it, origin bottom left.
  Vec2 viewportOrigin{0, 0};
  Vec2 viewportSize{1, 1};

  static void Register(TypeBuilder<Camera>& t);

  // The active camera on an object tagged "MainCamera", else the first active one; nullptr if none.
  static Camera* main(const World& world);
  // Every active camera, by depth (then hierarchy order).
  static std::vector<Camera*> AllActive(const World& world);

  // World to view space, in the renderer's convention: the camera looks down -z.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // A ray from the camera through a point of its viewport (pixels, origin bottom left): the origin
  // on the near plane and a unit direction.
  void ViewportPointToRay(Vec2 point, Vec2 viewportSize, Vec3& origin, Vec3& direction) const;
};

}  // namespace platform
