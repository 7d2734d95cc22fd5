#include "game/gameplay/core/CameraDropper.h"

#include "game/gameplay/core/GameManager.h"
#include "platform/physics/Rigidbody.h"

void CameraDropper::Register(platform::TypeBuilder<CameraDropper>& t) {
  t.Field("throwing_pos", &CameraDropper::throwing_pos).Field("dropTemplate", &CameraDropper::dropTemplate);
  t.Field("rb", &CameraDropper::rb);
  t.Group("Spawn").Field("spawnDistance", &CameraDropper::spawnDistance);
  t.Group("Throw Physics")
      .Field("forwardForce", &CameraDropper::forwardForce)
      .Field("upwardForce", &CameraDropper::upwardForce);
  t.Op<&CameraDropper::DropObject>("DropObject");
}
PLATFORM_REGISTER_COMPONENT(CameraDropper);

void CameraDropper::OnEnable() {
  instance = this;
  StartRoutine(FillReferences());
}

platform::Routine CameraDropper::FillReferences() {
  // The game controller's template is only certain to be there once the scene has settled.
  co_await platform::WaitSeconds{3};
  throwing_pos = &gameObject();
  if (GameManager::instance) dropTemplate = GameManager::instance->Poop;
}

void CameraDropper::DropObject() {
  if (!throwing_pos || !dropTemplate) return;
  platform::Transform& from = throwing_pos->transform();
  platform::Vec3 at = from.position() + from.forward() * spawnDistance;
  platform::GameObject* drop = world().Instantiate(*dropTemplate, at, platform::Quat{1, 0, 0, 0});
  // The template waits switched off in the scene; its copies fly.
  drop->SetActive(true);

  platform::Rigidbody* body = drop->GetComponent<platform::Rigidbody>();
  if (!body) body = drop->AddComponent<platform::Rigidbody>();
  rb = body;
  body->mass = 1;
  body->drag = 0.2f;
  body->angularDrag = 0.05f;
  body->collisionDetection = platform::CollisionDetectionMode::Continuous;
  body->interpolation = true;
  body->AddForce(from.forward() * forwardForce + platform::kUp * upwardForce, platform::ForceMode::Impulse);

  // Each drop gets its own second of straight flight, so it is the body of this drop that falls.
  platform::Ref<platform::Rigidbody> thisDrop = body;
  ++pendingDrops_;
  world().scheduler().Schedule(this, "delay", world().time().time, 1, -1, [this, thisDrop] {
    --pendingDrops_;
    if (thisDrop) thisDrop->useGravity = true;
    if (GameManager::instance) {
      GameManager& gm = *GameManager::instance;
      gm.currentpoops -= 1;
      if (gm.currentpoops <= 0) gm.poopstatus();
    }
  });
}
