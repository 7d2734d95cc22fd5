#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Component;

// What a contact callback learns of the other side.
struct Contact {
  Ref<GameObject> gameObject;  // the other collider's own object
  Ref<Component> collider;     // the other collider
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
};

}  // namespace platform
