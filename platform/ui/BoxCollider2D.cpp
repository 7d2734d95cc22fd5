/*
 * Tests points against boxes that stay axis-aligned however their object is turned.
 */
#include "platform/ui/BoxCollider2D.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void BoxCollider2D::Register(TypeBuilder<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size).Field("offset", &BoxCollider2D::offset);
}
PLATFORM_REGISTER_COMPONENT(BoxCollider2D);

bool BoxCollider2D::OverlapPoint(Vec2 point) const {
  if (!isActiveAndEnabled()) return false;
  Vec2 center, half;
  if (GetComponent<RectTransform>()) {
    UiPlacement p = PlaceUi(gameObject());
    center = p.screen().center() + offset * p.scale;
    // The absolute value keeps a mirrored object hittable: size 2 at scale -3 gives a half extent
    // of 3, where -3 would reject each point.
    half = glm::abs(size * p.scale) * 0.5f;
  } else {
    Vec3 pos = transform().position();
    Vec3 scale = transform().lossyScale();
    center = Vec2(pos.x, pos.y) + offset * Vec2(scale.x, scale.y);
    half = glm::abs(size * Vec2(scale.x, scale.y)) * 0.5f;
  }
  Vec2 d = glm::abs(point - center);
  // Points exactly on an edge count as inside.
  return d.x <= half.x && d.y <= half.y;
}

// Later hits replace earlier ones, so the whole list is walked.
BoxCollider2D* OverlapPoint2D(const World& world, Vec2 point) {
  BoxCollider2D* found = nullptr;
  for (BoxCollider2D* c : world.FindObjectsOfType<BoxCollider2D>())
    if (c->OverlapPoint(point)) found = c;
  return found;
}

}  // namespace platform
