#include "game/gameplay/characters/TrafficManager.h"

void TrafficManager::Register(platform::TypeBuilder<TrafficManager>& t) {
  using T = TrafficManager;
  t.Field("TrafficLine1", &T::TrafficLine1)
      .Field("TrafficLine2", &T::TrafficLine2)
      .Field("Cat", &T::Cat)
      .Field("count", &T::count)
      .Field("catCount", &T::catCount)
      .Field("time", &T::time);
  t.Op<&T::EnableTraffic>("EnableTraffic").Op<&T::EnableCats>("EnableCats");
}
PLATFORM_REGISTER_COMPONENT(TrafficManager);

namespace {

// Short scene data: a position off either end of a list shows nothing.
void ShowAt(const std::vector<platform::Ref<platform::GameObject>>& list, int at) {
  if (at < 0 || static_cast<size_t>(at) >= list.size()) return;
  if (platform::GameObject* o = list[static_cast<size_t>(at)].get()) o->SetActive(true);
}

bool Before(int at, const std::vector<platform::Ref<platform::GameObject>>& list) {
  return at < static_cast<int>(list.size());
}

}  // namespace

void TrafficManager::Start() { EnableTraffic(); }

void TrafficManager::EnableTraffic() {
  ShowAt(TrafficLine1, count);
  ShowAt(TrafficLine2, count);
  ++count;
  if (Before(count, TrafficLine1)) Invoke("EnableTraffic", time);
}

// Called again while its chain runs, it starts a second chain over the same list.
void TrafficManager::EnableCats() {
  ShowAt(Cat, catCount);
  ++catCount;
  if (Before(catCount, Cat)) Invoke("EnableCats", 2);
}
