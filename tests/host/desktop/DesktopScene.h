/*
 * Builds small scenes piece by piece for tests that run a window on them. Each helper creates its
 * object through the world it is given, attaches the components and returns a raw pointer, so a
 * test can go on adjusting the object before the run. UI goes under a canvas: call AddCanvas first
 * and pass its object to AddPanel as the parent. Shapes and cameras stand on their own in world
 * space.
 */
#pragma once

// Small worlds for the window host's tests and benchmark.
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace host::testing {

inline platform::GameObject* AddCanvas(platform::World& world) {
  platform::GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  return canvas;
}

// A UI element at `position` (its bottom left corner, canvas units) of `size`.
inline platform::GameObject* AddPanel(platform::World& world, platform::GameObject* parent, const char* name,
                                      platform::Vec2 position, platform::Vec2 size, platform::Color color) {
  platform::GameObject* o = world.CreateObject(name, parent);
  auto* rt = o->AddComponent<platform::RectTransform>();
  // With both anchors and the pivot at zero, the position counts from the parent's bottom left
  // corner and sizeDelta is the whole size.
  rt->anchorMin = rt->anchorMax = rt->pivot = platform::Vec2(0);
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  o->AddComponent<platform::Image>()->color = color;
  return o;
}

inline platform::Camera* AddCamera(platform::World& world, platform::Vec3 position, platform::Color background) {
  platform::GameObject* o = world.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->transform().SetPosition(position);
  auto* camera = o->AddComponent<platform::Camera>();
  camera->backgroundColor = background;
  return camera;
}

inline platform::GameObject* AddShape(platform::World& world, const char* shape, platform::Vec3 position, float size,
                                      platform::Color color) {
  platform::GameObject* o = world.CreateObject(shape);
  o->transform().SetPosition(position);
  o->transform().SetLocalScale(platform::Vec3(size));
  auto* renderer = o->AddComponent<platform::MeshRenderer>();
  // The same string names the object and picks its mesh, such as "cube" or "sphere".
  renderer->shape = shape;
  renderer->color = color;
  return o;
}

}  // namespace host::testing
