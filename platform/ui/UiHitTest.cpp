/*
 * Walks the showing canvases depth first, in drawing order, to produce either the draw list or the
 * hit candidates. Sharing one walk keeps what is drawn on top and what the pointer meets in
 * agreement: drawing reads the list forwards, Raycast backwards. FindHandler then climbs from the
 * object hit to whatever handles the pointer.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

#include <algorithm>

namespace platform {
namespace {

struct UiHit {
  GameObject* object;
  const Canvas* canvas;
  UiPlacement placement;  // in the canvas's units
};

struct UiWalk {
  std::vector<UiDrawItem>* draw = nullptr;
  std::vector<UiHit>* hits = nullptr;
  const Canvas* canvas = nullptr;

  void Visit(GameObject& object, const UiPlacement& placement) {
    // Returning here leaves out the whole subtree, while a disabled image or text hides only
    // itself.
    if (!object.activeInHierarchy()) return;
    UiRect rect = placement.screen();
    const Image* image = object.GetComponent<Image>();
    if (image && !image->enabled()) image = nullptr;
    const Text* text = object.GetComponent<Text>();
    if (text && !text->enabled()) text = nullptr;
    if (draw) {
      // The image goes in before the text, so a label on the same object is drawn over it.
      if (image) draw->push_back({&object, canvas, rect, placement.turn, image, nullptr});
      if (text) draw->push_back({&object, canvas, rect, placement.turn, nullptr, text});
    }
    if (hits) {
      bool hit = (image && image->raycastTarget) || (text && text->raycastTarget);
      // An enabled handler makes its object a target even with no image or text to show.
      if (!hit)
        for (auto* h : object.GetComponents<UiPointerHandler>()) hit = hit || h->enabled();
      // Added before the children, so the backwards search meets children first.
      if (hit) hits->push_back({&object, canvas, placement});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
      GameObject& child = *object.GetChild(i);
      Visit(child, PlaceUiChild(placement, child));
    }
  }
};

void WalkUi(const World& world, std::vector<UiDrawItem>* draw, std::vector<UiHit>* hits) {
  std::vector<Canvas*> roots;
  world.ForEachObject(
      [&](GameObject& o) {
        Canvas* c = o.GetComponent<Canvas>();
        if (!c || !c->Showing()) return;
        // The outer canvas's walk reaches this one; as a root too it would be listed twice.
        if (o.parent() && o.parent()->GetComponentInParent<Canvas>()) return;  // drawn with its outer canvas
        roots.push_back(c);
      },
      false);
  // Stable, so equal orders keep the order they were found in: A, B, C with orders 1, 0, 1 become
  // B, A, C.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) {
    UiWalk walk{draw, hits, c};
    walk.Visit(c->gameObject(), PlaceUi(c->gameObject()));
  }
}

}  // namespace

std::vector<UiDrawItem> BuildUiDrawList(const World& world) {
  std::vector<UiDrawItem> out;
  WalkUi(world, &out, nullptr);
  return out;
}

// Topmost first, each canvas meeting the point in its own units.
GameObject* UiHitTest::Raycast(const World& world, Vec2 screenPoint) {
  std::vector<UiHit> hits;
  WalkUi(world, nullptr, &hits);
  const Vec2 screen = world.input().screenSize;
  const Canvas* canvas = nullptr;
  Vec2 point = screenPoint;
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    // Hits of one canvas lie together, so the point is converted again only when the canvas
    // changes.
    if (it->canvas != canvas) {
      canvas = it->canvas;
      point = canvas->MapOnto(screen).ToCanvas(screenPoint);
    }
    if (it->placement.Contains(point)) return it->object;
  }
  return nullptr;
}

bool UiHitTest::IsPointerOverUi(const World& world, Vec2 screenPoint) { return Raycast(world, screenPoint) != nullptr; }

UiPointerHandler* UiHitTest::FindHandler(const World& world, Vec2 screenPoint) {
  // Only the topmost hit and its ancestors are asked: a label inside a button finds the button,
  // but an unrelated image lying over the button hides it.
  for (GameObject* o = Raycast(world, screenPoint); o; o = o->parent()) {
    for (auto* h : o->GetComponents<UiPointerHandler>())
      if (h->enabled()) return h;
    // The canvas object's own handlers have had their chance by now; the climb does not leave the
    // canvas.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace platform
