#include "platform/physics/CharacterMover.h"

#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace platform {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;
// Beyond its skin, what lies this close still touches the mover (it rests a skin away).
constexpr float kTouchSlack = 0.01f;

// The simulated rigid body a collider's object belongs to, if any.
Rigidbody* SimulatedBody(GameObject* o) {
  for (; o; o = o->parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && !rb->IsDestroyPending())
      return rb->isActiveAndEnabled() && !rb->FollowsTransform() ? rb : nullptr;
  return nullptr;
}

}  // namespace

ColliderShape CharacterMover::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = 1;
  return s;
}

void CharacterMover::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  std::vector<Vec3> v;
  std::vector<int> idx;
  CapsuleTriangles(radius, height, v, idx);
  for (Vec3& p : v) p += center;
  AppendLocalTriangles(v, idx, vertices, indices);
}

// The limit is compared as a cosine: 45 degrees asks for a normal.y of at least 0.7071 less
// 0.0001, the slack keeping a slope of exactly the limit walkable despite rounding.
bool CharacterMover::Walkable(Vec3 normal) const {
  return normal.y >= std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;
}

void CharacterMover::Segment(Vec3 position, Vec3& bottom, Vec3& top) const {
  const float half = std::max(0.0f, height * 0.5f - radius);
  const Vec3 c = position + center;
  bottom = c - kUp * half;
  top = c + kUp * half;
}

bool CharacterMover::Cast(Vec3 position, Vec3 direction, float distance, RaycastHit& hit) {
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  Vec3 bottom, top;
  Segment(position, bottom, top);
  return physics.CapsuleCast(bottom, top, radius, direction, distance, physics.LayerMask(gameObject().layer()),
                             &gameObject(), hit);
}

// The capsule's round bottom meets a step's edge at a slant; what counts is the face under it.
bool CharacterMover::StandsOn(const RaycastHit& hit, Vec3 position, float highestSupport) {
  // Nothing higher than a step above where the move began holds the mover up.
  if (hit.point.y > highestSupport) return false;
  if (Walkable(hit.normal)) return true;
  const Vec3 axis = position + center;
  // The ray starts 1 cm toward the capsule's axis and 5 cm above the touch, and reaches 5 cm below
  // it, so it meets the tread behind an edge rather than the edge itself.
  Vec3 inward{hit.point.x - axis.x, 0, hit.point.z - axis.z};
  inward = Normalized(inward) * 0.01f;
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  RaycastHit below;
  return physics.Raycast(hit.point + inward + kUp * 0.05f, -kUp, 0.1f, physics.LayerMask(gameObject().layer()),
                         &gameObject(), below) &&
         Walkable(below.normal);
}

Vec3 CharacterMover::Slide(Vec3 position, Vec3 move, bool horizontal, std::vector<RaycastHit>& met) {
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(move);
    if (length < kTiny) break;
    const Vec3 dir = move / length;
    RaycastHit hit;
    if (!Cast(position, dir, length + skinWidth, hit)) {
      position += move;
      break;
    }
    met.push_back(hit);
    const float travel = std::max(0.0f, hit.distance - skinWidth);
    position += dir * std::min(travel, length);
    Vec3 rest = dir * std::max(0.0f, length - travel);
    Vec3 n = hit.normal;
    // A wall blocks sideways only: walking into it never lifts the mover.
    if (horizontal && !Walkable(n)) {
      n.y = 0;
      n = Normalized(n);
      if (SqrMagnitude(n) == 0) break;
    }
    rest -= n * glm::dot(rest, n);
    if (horizontal && !Walkable(hit.normal)) rest.y = 0;
    move = rest;
  }
  return position;
}

Vec3 CharacterMover::Depenetrate(Vec3 position) {
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  for (int i = 0; i < 4; ++i) {
    Vec3 bottom, top, push;
    Segment(position, bottom, top);
    if (!physics.CapsulePenetration(bottom, top, radius, physics.LayerMask(gameObject().layer()), &gameObject(), push))
      break;
    position += push * 1.01f;
  }
  return position;
}

Vec3 CharacterMover::Walk(Vec3 p, Vec3 horizontal, float lift, float fall, float snap, float highestSupport,
                          bool& grounded, std::vector<RaycastHit>& met) {
  grounded = false;
  p.y += lift;
  if (SqrMagnitude(horizontal) > kTiny * kTiny) p = Slide(p, horizontal, true, met);
  const float down = lift + fall + snap;
  if (down <= 0) return p;
  RaycastHit hit;
  if (Cast(p, -kUp, down + skinWidth, hit)) {
    met.push_back(hit);
    p.y -= std::max(0.0f, hit.distance - skinWidth);
    grounded = StandsOn(hit, p, highestSupport);
    if (!grounded) p = Slide(p, -kUp * std::max(0.0f, down - hit.distance), false, met);
  } else {
    p.y -= lift + fall;
  }
  return p;
}

void CharacterMover::Move(Vec3 worldDelta) {
  const uint64_t frame = world().time().frameCount;
  if (frame != movedFrame_) {
    met_.clear();
    movedFrame_ = frame;
  }
  const bool wasGrounded = grounded_;
  Vec3 p = transform().position();
  const float highestSupport = p.y + std::max(0.0f, stepOffset) + skinWidth + 1e-3f;
  const Vec3 horizontal{worldDelta.x, 0, worldDelta.z};
  const float vertical = worldDelta.y;
  grounded_ = false;

  if (vertical > 0) {
    RaycastHit hit;
    if (Cast(p, kUp, vertical + skinWidth, hit)) {
      met_.push_back(hit);
      p.y += std::max(0.0f, hit.distance - skinWidth);
      verticalSpeed_ = std::min(verticalSpeed_, 0.0f);  // bumped the head
    } else {
      p.y += vertical;
    }
  }

  // Steps: rise, walk, then come down onto whatever is below; when that finds no footing, the
  // walk is done again without rising (a wall, or a step too tall).
  const bool walking = SqrMagnitude(horizontal) > kTiny * kTiny;
  const float fall = vertical < 0 ? -vertical : 0;
  // Grounded movers hug the ground down slopes and steps.
  const float snap = wasGrounded && vertical <= 0 ? stepOffset : 0;
  bool grounded = false;
  Vec3 end = p;
  // Only the try that is kept touches anything.
  attempt_.clear();
  if (walking && wasGrounded && stepOffset > 0) {
    RaycastHit hit;
    const float lift = Cast(p, kUp, stepOffset + skinWidth, hit) ? std::max(0.0f, hit.distance - skinWidth) : stepOffset;
    end = Walk(p, horizontal, lift, fall, snap, highestSupport, grounded, attempt_);
    if (!grounded) {
      attempt_.clear();
      end = Walk(p, horizontal, 0, fall, snap, highestSupport, grounded, attempt_);
    }
  } else {
    end = Walk(p, horizontal, 0, fall, snap, highestSupport, grounded, attempt_);
  }
  Remember(attempt_);
  if (walking) {
    if (frame != walkFrame_) {
      walked_ = Vec3(0);
      walkFrame_ = frame;
    }
    walked_ += horizontal;
    walkSeconds_ = world().deltaTime();
    walkTime_ = world().time().time;
  }
  grounded_ = grounded;
  p = end;
  p = Depenetrate(p);
  transform().SetPosition(p);
}

void CharacterMover::Remember(const std::vector<RaycastHit>& met) {
  for (const RaycastHit& hit : met) {
    bool known = false;
    for (const RaycastHit& m : met_) known = known || m.collider.get() == hit.collider.get();
    if (!known) met_.push_back(hit);
  }
}

// Gives the body the mover's speed along the push, as a kinematic body would; no more, so the
// mover walks on against it at its own pace.
void CharacterMover::Shove(const RaycastHit& hit, Vec3 velocity) {
  Rigidbody* rb = SimulatedBody(hit.gameObject.get());
  if (!rb) return;
  const Vec3 push = Normalized(Vec3(-hit.normal.x, 0, -hit.normal.z));
  const float wanted = glm::dot(velocity, push);
  if (SqrMagnitude(push) == 0 || wanted <= 0) return;
  const float has = glm::dot(rb->velocity(), push);
  if (has < wanted) rb->AddForce(push * (wanted - has), ForceMode::VelocityChange);
}

// The mover moves once a frame, the physics steps at its own rate: between its moves the mover is
// taken to walk on at its pace, so what it pushes stays touched and pushed at any frame rate.
void CharacterMover::FixedUpdate() {
  const TimeState& time = world().time();
  ahead_.clear();
  aheadTime_ = time.fixedTime;
  // The walk lasts until the frame after it; a mover that stops walking stops pushing.
  if (time.frameCount > walkFrame_ + 1 || !(walkSeconds_ > 0)) return;
  const Vec3 velocity = walked_ / walkSeconds_;
  const float speed = glm::length(velocity);
  if (speed < kTiny) return;
  const float since = std::clamp(static_cast<float>(time.fixedTime - walkTime_), 0.0f, walkSeconds_ + time.deltaTime);
  RaycastHit hit;
  if (!Cast(transform().position(), velocity / speed, speed * since + skinWidth + kTouchSlack, hit)) return;
  ahead_.push_back(hit);
  Shove(hit, velocity);
}

Vec3 CharacterMover::velocity() const {
  Vec3 v{0, grounded_ ? 0 : verticalSpeed_, 0};
  if (world().time().frameCount <= walkFrame_ + 1 && walkSeconds_ > 0) v += walked_ / walkSeconds_;
  return v;
}

void CharacterMover::Touches(std::vector<RaycastHit>& out) {
  const TimeState& time = world().time();
  if (time.frameCount <= movedFrame_ + 1)
    for (const RaycastHit& hit : met_) out.push_back(hit);
  if (aheadTime_ == time.fixedTime)
    for (const RaycastHit& hit : ahead_) out.push_back(hit);
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  Vec3 bottom, top;
  Segment(transform().position(), bottom, top);
  physics.CapsuleTouches(bottom, top, radius, std::max(0.0f, skinWidth) + kTouchSlack,
                         physics.LayerMask(gameObject().layer()), &gameObject(), out);
}

void CharacterMover::Jump(float upwardSpeed) {
  verticalSpeed_ = upwardSpeed;
  grounded_ = false;
}

void CharacterMover::Update() {
  if (!useGravity) return;
  const float dt = world().deltaTime();
  if (dt <= 0) return;
  // Speed changes before the move, so a standing mover still presses down a little each frame (20
  // * 0.02 * 0.02 = 0.008) and finds its ground again; the speed is then cleared so it cannot
  // build up.
  verticalSpeed_ -= gravity * dt;
  Move({0, verticalSpeed_ * dt, 0});
  if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
}

void CharacterMover::Register(TypeBuilder<CharacterMover>& t) {
  t.Base<Collider>()
      .Field("radius", &CharacterMover::radius)
      .Field("height", &CharacterMover::height)
      .Field("stepOffset", &CharacterMover::stepOffset)
      .Field("slopeLimit", &CharacterMover::slopeLimit)
      .Field("skinWidth", &CharacterMover::skinWidth)
      .Field("gravity", &CharacterMover::gravity)
      .Field("useGravity", &CharacterMover::useGravity);
}
PLATFORM_REGISTER_COMPONENT(CharacterMover);

}  // namespace platform
