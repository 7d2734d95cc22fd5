// Start-up, the quest table, quest set-up and the level holder with its resources.
#include "CoreTestWorld.h"
#include "game/gameplay/core/QuestTable.h"

namespace coretest {
namespace {

// Expected outcome for one stored quest. The same row drives two tests: the first checks the table
// lookup, the second the texts on screen after start-up, so a change to a quest's wording or
// target has to be made here once. The mission text is used by both; the banner is checked against
// the table alone.
struct QuestRow {
  int quest;
  int target;
  const char* mission;
  const char* banner;
  const char* count;  // the count text right after set-up
};

// Strings are compared exactly, so spelling and capitals must match the game's table character for
// character. Quest 8 has its own mission text but shares quest 4's banner. Quest 9 has a target of
// 2 yet shows "Free" instead of "0 / 2", which is why the count text is a column of its own and
// not built from the target.
const QuestRow kQuestRows[] = {
    {0, 1, "Pick Any Item and Throw on Mom Without getting caught!", "Pick Any Item and Throw on Mom!", "0 / 1"},
    {1, 3, "Break any 3 items in the Home!", "Break Any 3 Items in the Home!", "0 / 3"},
    {2, 5, "Find 5 Rubbies Hidden in the Home!", "Find 5 Rubbies Hidden in the Home!", "0 / 5"},
    {3, 3, "Hit 3 Object Tto the Mom!", "Hit 3 Object Tto the Mom!", "0 / 3"},
    {4, 2, "Find a key and Open The Quest Box!", "Find a key and Open The Quest Box!", "0 / 2"},
    {5, 5, "Break any 5 items in the Home!", "Break Any 5 Items in the Home!", "0 / 5"},
    {6, 5, "Hit 5 Object Tto the Mom!", "Hit 5 Object Tto the Mom!", "0 / 5"},
    {7, 8, "Find 8 Rubbies Hidden in the Home!", "Find 8 Rubbies Hidden in the Home!", "0 / 8"},
    {8, 2, "Find keys and Open The Quest Box!", "Find a key and Open The Quest Box!", "0 / 2"},
    {9, 2, "Enjoy The OpenWorld Experience!", "Enjoy The Free Experience!", "Free"},
};

TEST(QuestTable, EveryQuestHasItsTargetMissionAndBanner) {
  for (const QuestRow& row : kQuestRows) {
    SCOPED_TRACE(row.quest);
    auto info = QuestFor(row.quest);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->target, row.target);
    EXPECT_EQ(info->mission, row.mission);
    EXPECT_EQ(info->banner, row.banner);
    // Requires the flag to be true for quest 0 and false for the other nine rows.
    EXPECT_EQ(info->bannerNeedsMoveHint, row.quest == 0);
  }
  // -1 and 10 are the nearest numbers on either side of the table's range 0 to 9; both must give
  // an empty optional and not a clamped row.
  EXPECT_FALSE(QuestFor(-1).has_value());
  EXPECT_FALSE(QuestFor(10).has_value());
}

TEST(QuestSetUp, TheStoredQuestSetsLevelMissionCountAndTotal) {
  for (const QuestRow& row : kQuestRows) {
    SCOPED_TRACE(row.quest);
    CoreOptions o;
    // "FirstOpen" must be 1 here: with 0, start-up sets no quest and the texts stay empty.
    o.prefs = {{"FirstOpen", 1}, {"Quest", row.quest}};
    CoreWorld w(o);
    w.Frame();
    // Quests are stored from 0 but shown from 1, so stored quest 9 reads "Level 10".
    EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "Level " + std::to_string(row.quest + 1));
    EXPECT_EQ(CoreWorld::Text(w.gm->MissionStatement), row.mission);
    EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), row.count);
    EXPECT_FLOAT_EQ(w.gm->TotalTargets, static_cast<float>(row.target));
    EXPECT_FLOAT_EQ(w.gm->TargetAchived, 0);
    EXPECT_FLOAT_EQ(w.gm->LevelFillBar->fillAmount(), 0);
  }
}

TEST(QuestSetUp, TheFirstRunSetsNoQuestUntilTheTutorialDoes) {
  CoreWorld w;  // "FirstOpen" 0
  w.Step(1);
  EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "");
  EXPECT_EQ(CoreWorld::Text(w.gm->MissionStatement), "");
  EXPECT_FLOAT_EQ(w.gm->TotalTargets, 0);
  EXPECT_EQ(w.Holder(), nullptr);
  // The tutorial's end sets up the stored quest.
  w.gm->SetQuest(w.Pref("Quest"));
  // "Quest" was never stored, so it reads as 0 and the result is the first row: level 1 with a
  // target of 1.
  EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "Level 1");
  EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "0 / 1");
}

TEST(QuestSetUp, AQuestOutsideTheTableShowsItsLevelAndKeepsTheOtherTexts) {
  CoreOptions o;
  o.prefs = {{"FirstOpen", 1}, {"Quest", 3}};
  CoreWorld w(o);
  w.Frame();
  // Moves the count to 1 first, so the text reads "1 / 3". After the failed lookup that text is
  // still there while the number behind it is back to 0, which shows that the reset happens
  // without a redraw.
  w.gm->AddTargetAchived();
  // 10 is the first number past the table, and -1 gives "Level 0": the level text is written
  // before or regardless of the lookup.
  for (int quest : {10, 12, -1}) {
    SCOPED_TRACE(quest);
    w.gm->SetQuest(quest);
    EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "Level " + std::to_string(quest + 1));
    EXPECT_EQ(CoreWorld::Text(w.gm->MissionStatement), "Hit 3 Object Tto the Mom!");
    EXPECT_EQ(CoreWorld::Text(w.gm->TargetsTxt), "1 / 3");
    EXPECT_FLOAT_EQ(w.gm->TotalTargets, 3);
    EXPECT_FLOAT_EQ(w.gm->TargetAchived, 0) << "the count is reset all the same";
    ASSERT_NE(w.Holder(), nullptr);
    // A holder is made even for an unknown quest; it just stays empty.
    EXPECT_EQ(w.Holder()->ChildCount(), 0u);
  }
}

TEST(StartUp, TheTutorialObjectOrTheControlsByGameTut) {
  {
    CoreOptions o;
    o.prefs = {{"GameTut", 1}};
    CoreWorld w(o);
    // Switched on by hand beforehand, so finding it hidden later proves that start-up hid it.
    w.gm->Tutorial->SetActive(true);
    w.Frame();
    EXPECT_FALSE(CoreWorld::Shown(w.gm->Tutorial));
    EXPECT_TRUE(CoreWorld::Shown(w.gm->PlayerControlls));
  }
  {
    CoreWorld w;
    w.Frame();
    EXPECT_TRUE(CoreWorld::Shown(w.gm->Tutorial));
    EXPECT_FALSE(CoreWorld::Shown(w.gm->PlayerControlls)) << "left as the scene has it";
  }
}

TEST(StartUp, TheMenuSceneRunsNoneOfTheGameplayStartUp) {
  CoreOptions o;
  o.isgamePlay = false;
  // Each stored value would leave a trace if the gameplay start-up ran: quest 2 would fill the
  // level text and load gem content, and the 40 coins would have a counter to appear in.
  o.prefs = {{"FirstOpen", 1}, {"Quest", 2}, {"StartCut", 1}, {"CatCoins", 40}};
  CoreWorld w(o);
  w.Frame();
  EXPECT_EQ(CoreWorld::Text(w.gm->LevelTxt), "");
  EXPECT_EQ(CoreWorld::Text(w.gm->CoinsCounter), "");
  EXPECT_FALSE(CoreWorld::Shown(w.gm->Tutorial));
  EXPECT_EQ(w.Holder(), nullptr);
  EXPECT_EQ(w.gm->Mediation(), w.ads.manager) << "the lookups run in both scenes";
  EXPECT_EQ(w.gm->RemoteConfig(), w.ads.board);
  EXPECT_EQ(w.Pref("PlayerReview"), 0) << "nothing armed";
}

TEST(StartUp, TheControllerIsTheLatestInstanceAndFindsTheAdObjects) {
  CoreWorld w;
  EXPECT_EQ(GameManager::instance.get(), w.gm);
  w.Frame();
  EXPECT_EQ(w.gm->Mediation(), w.ads.manager);
  EXPECT_EQ(w.gm->RemoteConfig(), w.ads.board);
}

TEST(StartUp, MissingAdObjectsReadAsNone) {
  CoreOptions o;
  o.withBoard = false;
  o.withManager = false;
  o.prefs = {{"FirstOpen", 1}, {"StartCut", 1}};
  CoreWorld w(o);
  w.Frame();
  EXPECT_EQ(w.gm->Mediation(), nullptr);
  EXPECT_EQ(w.gm->RemoteConfig(), nullptr);
  // With neither ad object present, start-up must still finish and leave the stored keys as they
  // were.
  EXPECT_EQ(w.Pref("StartCut"), 1);
  EXPECT_EQ(w.Pref("PlayerReview"), 0);
}

// ---- Level holder and resources ----

struct EnvRow {
  int env;
  const char* folder;
};

TEST(LevelHolder, EachEnvironmentLoadsItsOwnResourcesForTheGemAndKeyQuests) {
  // 0, 1 and 2 have their own folders. 3 and -1 stand for values outside that range, which fall
  // back to the home folder.
  const EnvRow rows[] = {{0, "LevelsHome"}, {1, "LevelsOffice"}, {2, "LevelsOutdoor"}, {3, "LevelsHome"},
                         {-1, "LevelsHome"}};
  for (const EnvRow& row : rows) {
    SCOPED_TRACE(row.env);
    CoreOptions o;
    o.prefs = {{"Env", row.env}};
    CoreWorld w(o);
    w.Frame();
    EXPECT_EQ(w.gm->LevelFolder(), row.folder);
    // One world serves all eleven quests, so each call has to clear what the previous one left.
    // Quest 3, for example, follows quest 2 and must drop its gem content and bring LevelObject
    // back to null.
    for (int quest = 0; quest <= 10; ++quest) {
      SCOPED_TRACE(quest);
      w.gm->EnableLevel(quest);
      platform::GameObject* holder = w.Holder();
      ASSERT_NE(holder, nullptr);
      EXPECT_EQ(holder->name(), "GenerateLevels");
      EXPECT_EQ(holder->parent(), w.root);
      EXPECT_EQ(w.HoldersInWorld(), 1) << "the previous holder goes at once";
      std::string expected;
      // Environment 1 with quest 7 expects "LevelsOffice/LevelGem"; quests without content keep
      // the string empty and take the branch below.
      if (quest == 2 || quest == 7) expected = std::string(row.folder) + "/LevelGem";
      if (quest == 4 || quest == 8) expected = std::string(row.folder) + "/LevelKeys";
      if (expected.empty()) {
        EXPECT_EQ(holder->ChildCount(), 0u);
        EXPECT_EQ(w.gm->LevelObject(), nullptr);
      } else {
        ASSERT_EQ(holder->ChildCount(), 1u);
        EXPECT_EQ(holder->GetChild(0)->name(), expected);
        EXPECT_EQ(w.gm->LevelObject(), holder->GetChild(0));
      }
    }
  }
}

TEST(LevelHolder, ContentKeepsItsWorldPlacementAndGoesWithTheNextQuest) {
  CoreOptions o;
  o.prefs = {{"FirstOpen", 1}, {"Quest", 2}};
  CoreWorld w(o);
  // The root is moved before the frame that loads the content. If the template's position were
  // taken as local to the holder, the content would land at x 13 instead of 3.
  w.root->transform().SetPosition({10, 0, 0});
  w.Frame();
  platform::GameObject* content = w.gm->LevelObject();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->transform().position(), platform::Vec3(3, 0, 4)) << "where the template places it";
  // A Ref turns false once its object is destroyed, which a raw pointer could not show, so both
  // are taken before the quest changes.
  platform::Ref<platform::GameObject> old = content;
  platform::Ref<platform::GameObject> oldHolder = w.Holder();
  w.gm->SetQuest(3);
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldHolder);
  EXPECT_EQ(w.Holder()->ChildCount(), 0u);
}

TEST(LevelHolder, AHolderElsewhereInTheSceneIsReplacedToo) {
  CoreWorld w;
  w.Frame();
  // Created without a parent, so it is not under the root where the controller puts its own
  // holder. A search limited to the root's children would miss it and leave two.
  platform::Ref<platform::GameObject> stray = w.world().CreateObject("GenerateLevels");
  w.gm->EnableLevel(4);
  EXPECT_FALSE(stray);
  EXPECT_EQ(w.HoldersInWorld(), 1);
}

}  // namespace
}  // namespace coretest
