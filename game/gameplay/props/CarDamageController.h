#pragma once
// The car the bat wrecks: each swing that reaches its trigger counts once, swaps an intact part
// for a damaged one and empties the health bar by a share; the last one wrecks it for good
// ("cardone").
#include "platform/core/World.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Image;
}  // namespace platform

class CarDamageController : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<CarDamageController>& t);

  std::vector<platform::Ref<platform::GameObject>> OpenParts;   // entry i shows at hit i + 1
  std::vector<platform::Ref<platform::GameObject>> CloseParts;  // entry i hides at hit i + 1
  platform::Ref<platform::Image> healthBar;
  std::string hitTag = "Stick";
  int maxHits = 5;
  platform::Ref<platform::GameObject> DestroyObjparticles;
  platform::Ref<platform::AudioSource> hitsound;

  void Start() override;
  void OnTriggerEnter(const platform::Contact& other) override;

  void ResetHitFlag();
  void offhit();
  void DestroyCar();

  int currentHits() const { return currentHits_; }
  bool alreadyHit() const { return alreadyHit_; }

 private:
  void HideBat();
  void Wreck();

  int currentHits_ = 0;
  bool alreadyHit_ = false;  // one swing counts once
};
