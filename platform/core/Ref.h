#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

// Shared by a live thing and every Ref to it; flips once, when the thing is destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at: objects, components.
class Trackable {
 public:
  Trackable() : life_(std::make_shared<LifeToken>()) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 protected:
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

// A weak reference that reads as absent once its target is destroyed. Every reference from one
// component to another object or component is one, statics included.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->Life() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace platform
