#pragma once

#include "platform/core/World.h"

#include <string>
#include <vector>

namespace host {

class Renderer;

// The live inspector over the game: the hierarchy on the left, the selected object's components
// on the right with their fields under their group labels, read afresh every frame.
class Inspector {
 public:
  struct Line {
    std::string text;
    platform::GameObject* object = nullptr;
    bool active = true;
  };

  bool visible() const { return visible_; }
  void Toggle() { visible_ = !visible_; }

  // Every object, kept ones first, indented by depth.
  static std::vector<Line> Hierarchy(const platform::World& world);
  // The object, its transform, then each component and its fields.
  static std::string Describe(const platform::GameObject& object);

  platform::GameObject* selected() const { return selected_.get(); }
  void Select(platform::GameObject* object) { selected_ = platform::Ref<platform::GameObject>(object); }
  // Moves the selection up or down the hierarchy list.
  void Step(const platform::World& world, int delta);

  void Draw(Renderer& renderer, const platform::World& world);
  // A click in window pixels (origin bottom left); true when it landed on the inspector.
  bool Click(platform::Vec2 point);

 private:
  bool visible_ = false;
  platform::Ref<platform::GameObject> selected_;
  // Where the last frame put the hierarchy's lines, for clicks.
  std::vector<std::pair<float, platform::Ref<platform::GameObject>>> lineTops_;
  float lineHeight_ = 16;
  float panelWidth_ = 0;
  float detailLeft_ = 0, detailBottom_ = 0;
};

}  // namespace host
