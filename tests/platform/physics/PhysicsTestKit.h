/*
 * Builds small physics scenes for tests and records what happens in them. The builders make an
 * object with a box or sphere collider, AddBody turns it into a rigid body, and StepFrames
 * advances the world by equal steps. A ContactLog added to an object turns its contact callbacks
 * into text entries, which a test can count, search or compare after stepping.
 */
#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace platform::testing {

// Writes down every contact callback its object gets: "CollisionEnter Wall".
class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  // Runs parallel to events: Add pushes to both, so contacts[i] belongs to events[i]. First relies
  // on that.
  std::vector<Contact> contacts;

  void OnCollisionEnter(const Contact& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay(const Contact& c) override { Add("CollisionStay", c); }
  void OnCollisionExit(const Contact& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter(const Contact& c) override { Add("TriggerEnter", c); }
  void OnTriggerStay(const Contact& c) override { Add("TriggerStay", c); }
  void OnTriggerExit(const Contact& c) override { Add("TriggerExit", c); }

  // A bare event name matches with whatever object follows: the added space lets "CollisionEnter"
  // match "CollisionEnter Wall". A full entry matches by equality.
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& e : events)
      if (e == event || e.rfind(event + " ", 0) == 0) ++n;
    return n;
  }
  bool Has(const std::string& entry) const {
    for (auto& e : events)
      if (e == entry) return true;
    return false;
  }
  // Events without the stays, in order; with `kind` ("Collision") and `other` ("Cat") given, only
  // those of that kind with that object.
  std::vector<std::string> Changes(const std::string& kind = "", const std::string& other = "") const {
    std::vector<std::string> out;
    // An empty kind is a prefix of each entry, so it filters nothing. The object's name is all
    // that follows the first space, so a name with spaces is compared whole.
    for (auto& e : events)
      if (e.find("Stay") == std::string::npos && e.rfind(kind, 0) == 0 &&
          (other.empty() || e.substr(e.find(' ') + 1) == other))
        out.push_back(e);
    return out;
  }
  // The contact of the first such event, or nullptr.
  const Contact* First(const std::string& event) const {
    // The pointer leads into contacts, so an event logged later may move the vector and leave it
    // dangling.
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == event || events[i].rfind(event + " ", 0) == 0) return &contacts[i];
    return nullptr;
  }

 private:
  void Add(const char* what, const Contact& c) {
    events.push_back(std::string(what) + " " + (c.gameObject ? c.gameObject->name() : std::string("<gone>")));
    contacts.push_back(c);
  }
};

inline GameObject* MakeBox(World& world, std::string name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
  GameObject* o = world.CreateObject(std::move(name), parent);
  // Set after parenting and in world space, so a child lands here wherever its parent stands.
  o->transform().SetPosition(position);
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

inline GameObject* MakeSphere(World& world, std::string name, Vec3 position, float radius,
                              GameObject* parent = nullptr) {
  GameObject* o = world.CreateObject(std::move(name), parent);
  o->transform().SetPosition(position);
  o->AddComponent<SphereCollider>()->radius = radius;
  return o;
}

inline Rigidbody* AddBody(GameObject* o, float mass = 1, bool kinematic = false) {
  auto* rb = o->AddComponent<Rigidbody>();
  rb->mass = mass;
  rb->isKinematic = kinematic;
  return rb;
}

inline void StepFrames(World& world, int frames, float dt = 0.02f) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

}  // namespace platform::testing
