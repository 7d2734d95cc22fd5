/*
 * Gives UI tests a small world with a canvas in it, and a component that writes down which of its
 * operations were invoked. A test places objects under the canvas, lets callback lists name the
 * probe's registered operations, and then compares the recorded calls in order.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace platform::testing {

// Records the calls that callback lists make into it.
class UiProbe : public Component {
 public:
  std::vector<std::string> calls;
  void Hit(std::string label) { calls.push_back(label); }
  // The argument becomes part of the entry, so one comparison checks which operation ran, its
  // value and its order.
  void Walk(bool on) { calls.push_back(on ? "walk true" : "walk false"); }
  void Jump(bool on) { calls.push_back(on ? "jump true" : "jump false"); }
  void Touched() { calls.push_back("touched"); }
  void Moved() { calls.push_back("moved"); }
  static void Register(TypeBuilder<UiProbe>& t) {
    t.Op<&UiProbe::Hit>("Hit").Op<&UiProbe::Walk>("Walk").Op<&UiProbe::Jump>("Jump").Op<&UiProbe::Touched>("Touched")
        .Op<&UiProbe::Moved>("Moved");
  }
};

// A canvas of 1920 x 1080 and helpers to place rects on it by their bottom-left corner and size.
struct UiScene {
  World world;
  GameObject* canvas = nullptr;

  UiScene() {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  GameObject* Place(std::string name, Vec2 corner, Vec2 size, GameObject* parent = nullptr) {
    // A null parent means the canvas.
    GameObject* o = world.CreateObject(std::move(name), parent ? parent : canvas);
    auto* rt = o->AddComponent<RectTransform>();
    // With anchors and pivot at zero, corner (10, 20) and size (100, 50) cover x 10 to 110 and y
    // 20 to 70 in the parent.
    rt->anchorMin = rt->anchorMax = Vec2(0);
    rt->pivot = Vec2(0);
    rt->anchoredPosition = corner;
    rt->sizeDelta = size;
    return o;
  }
  Image* PlaceImage(std::string name, Vec2 corner, Vec2 size, GameObject* parent = nullptr) {
    return Place(std::move(name), corner, size, parent)->AddComponent<Image>();
  }
};

}  // namespace platform::testing
