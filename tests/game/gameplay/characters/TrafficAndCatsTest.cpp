// The street's traffic and cats coming in one after another, on short or empty lists too, and a
// cat model taking its pose when shown.
#include "game/gameplay/characters/CatAnim.h"
#include "game/gameplay/characters/TrafficManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::Ref;

// A tenth of a second per frame, so the intervals used here are whole numbers of frames.
constexpr float kFrame = 0.1f;

struct Street {
  // Lanes of `lane1` and `lane2` hidden cars, `cats` hidden cats, a step every `interval` s.
  Street(int lane1, int lane2, int cats, float interval = 3) {
    platform::World::Construction build(world);
    traffic = world.CreateObject("Traffic")->AddComponent<TrafficManager>();
    traffic->time = interval;
    traffic->TrafficLine1 = Hidden("A", lane1);
    traffic->TrafficLine2 = Hidden("B", lane2);
    traffic->Cat = Hidden("Cat", cats);
  }
  // Creates n inactive objects named by prefix and index. The list order is the order in which the
  // manager is expected to show them.
  std::vector<Ref<GameObject>> Hidden(const std::string& prefix, int n) {
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < n; ++i) {
      GameObject* o = world.CreateObject(prefix + std::to_string(i));
      o->SetActive(false);
      out.emplace_back(o);
    }
    return out;
  }
  void Run(float seconds) {
    // The small slack absorbs rounding in the summed float. Without it 30 additions of 0.1 could
    // stay just under 3 and cost a 31st frame.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
  }
  static size_t Shown(const std::vector<Ref<GameObject>>& list) {
    size_t n = 0;
    // An entry whose object was destroyed counts as not shown; the && is evaluated before the ?:.
    for (auto& o : list) n += o && o->activeSelf() ? 1 : 0;
    return n;
  }

  platform::World world;
  TrafficManager* traffic = nullptr;
};

// The first lane sets the length of the sequence. A shorter second lane just runs out, and a
// longer one stops early: with 2 and 4 cars, two of the four are shown and the rest stay hidden.
TEST(TrafficManager, ACarInEachLanePerStepFromTheFirstFrameUntilTheFirstLaneEnds) {
  struct Case {
    const char* name;
    int lane1, lane2;
    std::vector<size_t> shown1, shown2;  // after the first frame, then after each interval
  };
  const Case cases[] = {
      {"equal lanes", 3, 3, {1, 2, 3, 3}, {1, 2, 3, 3}},
      {"a shorter second lane", 3, 1, {1, 2, 3, 3}, {1, 1, 1, 1}},
      {"a longer second lane stops with the first", 2, 4, {1, 2, 2, 2}, {1, 2, 2, 2}},
      {"an empty first lane schedules nothing", 0, 2, {0, 0, 0}, {1, 1, 1}},
      {"both empty", 0, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Street s(c.lane1, c.lane2, 0);
    s.world.Step(kFrame);
    for (size_t step = 0; step < c.shown1.size(); ++step) {
      // Step 0 is checked straight after the first frame, and later steps one interval apart. With
      // three cars that is one shown at the start, two after 3 s, three after 6 s and still three
      // after 9 s.
      if (step > 0) s.Run(s.traffic->time);
      EXPECT_EQ(Street::Shown(s.traffic->TrafficLine1), c.shown1[step]) << "step " << step;
      EXPECT_EQ(Street::Shown(s.traffic->TrafficLine2), c.shown2[step]) << "step " << step;
    }
    // The counter ends at the first lane's length but not below 1: three cars give max(1, min(3,
    // 4)) = 3, and an empty lane gives 1.
    EXPECT_EQ(s.traffic->count, std::max(1, std::min(c.lane1, static_cast<int>(c.shown1.size()))));
  }
}

TEST(TrafficManager, AGoneCarOrAZeroIntervalShowsWhatIsLeftWithoutACrash) {
  Street s(3, 3, 0, 0);
  // Destroyed before the first frame, so the list keeps three entries with a dead one in the
  // middle. The sequence must pass over it and still reach the third car.
  s.world.DestroyImmediate(s.traffic->TrafficLine1[1].get());
  // Five frames are enough for three steps, because an interval of zero allows one step a frame.
  s.Run(0.5f);
  EXPECT_EQ(Street::Shown(s.traffic->TrafficLine1), 2u);
  EXPECT_EQ(Street::Shown(s.traffic->TrafficLine2), 3u) << "a step a frame";
}

// The first chain shows cats at 0, 2 and 4 s after its call; the second, started at 2.1 s, shows
// one at once and another at 4.1 s. They advance one shared position, so no cat is taken twice.
TEST(TrafficManager, CatsWaitForTheSceneThenComeEveryTwoSecondsAndASecondCallRunsASecondChain) {
  Street s(1, 1, 6);
  s.Run(5);
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 0u) << "nothing calls the cats but the scene";
  s.traffic->EnableCats();
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 1u);
  s.Run(1.8f);
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 1u);
  s.Run(0.3f);
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 2u);
  s.traffic->EnableCats();  // mid-chain: a second one, sharing the next cat
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 3u);
  // Now 4.3 s after the first call: both chains have had one more turn, which takes the count from
  // three to five.
  s.Run(2.2f);
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 5u) << "each chain shows the next cat in turn";
  // One cat is left for two chains. Whichever comes first shows it, and the other must stop at the
  // end of the list.
  s.Run(4);
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(s.traffic->Cat[static_cast<size_t>(i)]->activeSelf());
  s.traffic->EnableCats();  // past the end: nothing more
  s.Run(3);
  EXPECT_EQ(Street::Shown(s.traffic->Cat), 6u);
}

TEST(TrafficManager, AnEmptyCatListShowsNothing) {
  Street s(0, 0, 0);
  s.world.Step(kFrame);
  s.traffic->EnableCats();
  s.Run(3);
  // The call on an empty list leaves the counter at 1 and has no later effect.
  EXPECT_EQ(s.traffic->catCount, 1);
}

TEST(CatAnim, ShownItPlaysCatAndItsStateEachTime) {
  platform::World world;
  auto c = std::make_shared<platform::AnimatorController>("Cats");
  c->AddState("Cat_Idle").AddState("Cat_Sit");
  GameObject* cat = world.CreateObject("Cat");
  // Hidden before the components are added, so the first showing happens with the animator and the
  // state already set.
  cat->SetActive(false);
  auto* anim = cat->AddComponent<platform::Animator>();
  anim->controller = c;
  auto* pose = cat->AddComponent<CatAnim>();
  pose->anim = anim;
  // The component puts "Cat_" in front of this value, so "Sit" plays the state "Cat_Sit".
  pose->state = "Sit";
  cat->SetActive(true);
  EXPECT_TRUE(anim->IsInState("Cat_Sit"));
  // Moves to another state first; otherwise the check after the second showing would pass even if
  // nothing were played.
  anim->Play("Cat_Idle");
  cat->SetActive(false);
  cat->SetActive(true);
  EXPECT_TRUE(anim->IsInState("Cat_Sit")) << "again when shown again";

  platform::LogCapture log;
  pose->state = "Dance";
  cat->SetActive(false);
  cat->SetActive(true);
  EXPECT_TRUE(log.ContainsPrefix("Animator.Play on Cat: state 'Cat_Dance' not found")) << "a missing pose is only logged";
  // Passes if showing the cat with an empty animator reference simply returns.
  pose->anim = Ref<platform::Animator>();
  cat->SetActive(false);
  cat->SetActive(true);  // no animator: nothing to play
}

}  // namespace
