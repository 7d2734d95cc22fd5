/*
 * Works out where a UI object lands. PlaceUi recurses up to the topmost parent, then PlaceUiChild
 * applies one level at a time on the way back. Rects stay upright throughout; rotation travels
 * apart from them as a UiTurn, which hit tests undo on the point.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

void RectTransform::Register(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
PLATFORM_REGISTER_COMPONENT(RectTransform);

UiRect UiPlacement::screen() const {
  Vec2 a = offset + scale * local.min;
  Vec2 b = offset + scale * local.max;
  // A negative scale swaps the corners, and Contains needs min below max, so they are put back in
  // order.
  return {glm::min(a, b), glm::max(a, b)};
}

namespace {

Vec2 Rotate(float degrees, Vec2 p) {
  float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The z angle of a local rotation, read from where it turns the x axis.
float ZAngle(const Transform& t) {
  Vec3 x = t.localRotation() * Vec3(1, 0, 0);
  // An x axis turned to point along z has no direction in the plane, so it counts as unturned.
  if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
  float a = glm::degrees(std::atan2(x.y, x.x));
  // Rounding noise becomes exactly 0, which the callers test for to skip the turn.
  return std::abs(a) < 1e-4f ? 0.0f : a;
}

}  // namespace

Vec2 UiTurn::Apply(Vec2 upright) const { return angle == 0 ? upright + offset : Rotate(angle, upright) + offset; }

Vec2 UiTurn::Undo(Vec2 turned) const { return angle == 0 ? turned - offset : Rotate(-angle, turned - offset); }

UiPlacement PlaceUiChild(const UiPlacement& parent, const GameObject& child) {
  // A canvas starts afresh: its parent's scale, offset and turn are dropped.
  if (const Canvas* canvas = child.GetComponent<Canvas>()) {
    UiPlacement p;
    p.local = {Vec2(0), canvas->size};
    p.underCanvas = true;
    return p;
  }
  const RectTransform* rt = child.GetComponent<RectTransform>();
  if (!rt) return parent;
  const UiRect& area = parent.local;
  Vec2 anchorLow = area.min + rt->anchorMin * area.size();
  Vec2 anchorHigh = area.min + rt->anchorMax * area.size();
  // In an 800 wide parent, anchors 0 and 1 with sizeDelta -100 give 700; equal anchors give
  // sizeDelta alone.
  Vec2 size = (anchorHigh - anchorLow) + rt->sizeDelta;
  Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rt->pivot + rt->anchoredPosition;
  Vec3 s3 = child.transform().localScale();
  Vec2 k(s3.x, s3.y);

  UiPlacement p;
  p.underCanvas = parent.underCanvas;
  p.local = {pivotPoint - size * rt->pivot, pivotPoint + size * (Vec2(1) - rt->pivot)};
  // Scaling about the pivot, then by the parent's map.
  p.scale = parent.scale * k;
  // Holds the pivot still: under an unscaled parent, pivot 100 with k 2 gives offset -100, and
  // -100 + 2 * 100 is 100 again.
  p.offset = parent.offset + parent.scale * pivotPoint * (Vec2(1) - k);
  // The own z rotation turns the rect about its pivot, inside the parent's turn.
  p.turn = parent.turn;
  if (float angle = ZAngle(child.transform()); angle != 0) {
    // q is the pivot on the upright screen. For q (100, 0) and 90 degrees the own offset is (100,
    // -100), which brings the turned pivot (0, 100) back to q.
    Vec2 q = parent.offset + parent.scale * pivotPoint;
    p.turn.angle = parent.turn.angle + angle;
    p.turn.offset = parent.turn.offset + Rotate(parent.turn.angle, q - Rotate(angle, q));
  }
  return p;
}

UiPlacement PlaceUi(const GameObject& object) {
  if (!object.parent()) return PlaceUiChild(UiPlacement{}, object);
  return PlaceUiChild(PlaceUi(*object.parent()), object);
}

}  // namespace platform
