/*
 * Works out where a UI object lands on screen by going from the root down, each step turning the
 * parent's placement into the child's. Rects stay in unscaled layout units while scale and offset
 * build up beside them, and screen() combines the two.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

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
  // A negative scale swaps the corners, so they are sorted again; UiRect::Contains needs min below
  // max.
  return {glm::min(a, b), glm::max(a, b)};
}

UiPlacement PlaceUiChild(const UiPlacement& parent, const GameObject& child) {
  if (const Canvas* canvas = child.GetComponent<Canvas>()) {
    // A canvas starts afresh: the parent's rect, scale and offset are dropped.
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
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 200 - 20 = 180; equal anchors
  // leave sizeDelta as the size.
  Vec2 size = (anchorHigh - anchorLow) + rt->sizeDelta;
  Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rt->pivot + rt->anchoredPosition;
  Vec3 s3 = child.transform().localScale();
  Vec2 k(s3.x, s3.y);

  UiPlacement p;
  p.underCanvas = parent.underCanvas;
  p.local = {pivotPoint - size * rt->pivot, pivotPoint + size * (Vec2(1) - rt->pivot)};
  // Scaling about the pivot, then by the parent's map.
  p.scale = parent.scale * k;
  // Keeps the pivot in place: with parent scale 1 and offset 0, a pivot at 100 and k 0.5 give
  // offset 50, and 50 + 0.5 * 100 is 100 again.
  p.offset = parent.offset + parent.scale * pivotPoint * (Vec2(1) - k);
  return p;
}

UiPlacement PlaceUi(const GameObject& object) {
  if (!object.parent()) return PlaceUiChild(UiPlacement{}, object);
  return PlaceUiChild(PlaceUi(*object.parent()), object);
}

}  // namespace platform
