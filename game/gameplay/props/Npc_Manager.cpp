/*
 * Plays hitvoice when something tagged "Item" collides with this object; other contacts and an
 * unset voice do nothing.
 */
#include "game/gameplay/props/Npc_Manager.h"

#include "platform/audio/AudioSource.h"

void Npc_Manager::Register(platform::TypeBuilder<Npc_Manager>& t) { t.Field("hitvoice", &Npc_Manager::hitvoice); }
PLATFORM_REGISTER_COMPONENT(Npc_Manager);

void Npc_Manager::OnCollisionEnter(const platform::Contact& other) {
  if (other.gameObject && other.gameObject->CompareTag("Item") && hitvoice) hitvoice->Play();
}
