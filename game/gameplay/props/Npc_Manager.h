#pragma once
// A character that cries out when a thrown item hits it.
#include "platform/core/World.h"

namespace platform {
class AudioSource;
}

class Npc_Manager : public platform::Component {
 public:
  static void Register(platform::TypeBuilder<Npc_Manager>& t);

  platform::Ref<platform::AudioSource> hitvoice;

  void OnCollisionEnter(const platform::Contact& other) override;
};
