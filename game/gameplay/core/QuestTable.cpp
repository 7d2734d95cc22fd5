/*
 * Answers two lookups by quest number, one for a quest's target and texts and one for its level
 * folder. Both read constants and keep no state, so they can be called in any order.
 */
#include "game/gameplay/core/QuestTable.h"

#include <array>

namespace {

// The row's position is the quest number, so moving a row changes what a stored number means:
// quest 3 is the fourth row, with target 3.
constexpr std::array<QuestInfo, kQuestCount> kQuests{{
    {1, "Pick Any Item and Throw on Mom Without getting caught!", "Pick Any Item and Throw on Mom!", "", true},
    {3, "Break any 3 items in the Home!", "Break Any 3 Items in the Home!", "", false},
    {5, "Find 5 Rubbies Hidden in the Home!", "Find 5 Rubbies Hidden in the Home!", "", false},
    {3, "Hit 3 Object Tto the Mom!", "Hit 3 Object Tto the Mom!", "", false},
    {2, "Find a key and Open The Quest Box!", "Find a key and Open The Quest Box!", "", false},
    {5, "Break any 5 items in the Home!", "Break Any 5 Items in the Home!", "", false},
    {5, "Hit 5 Object Tto the Mom!", "Hit 5 Object Tto the Mom!", "", false},
    {8, "Find 8 Rubbies Hidden in the Home!", "Find 8 Rubbies Hidden in the Home!", "", false},
    {2, "Find keys and Open The Quest Box!", "Find a key and Open The Quest Box!", "", false},
    {2, "Enjoy The OpenWorld Experience!", "Enjoy The Free Experience!", "Free", false},
}};

}  // namespace

std::optional<QuestInfo> QuestFor(int quest) {
  // Must come before the cast, which would turn -1 into a huge index.
  if (quest < 0 || quest >= kQuestCount) return std::nullopt;
  return kQuests[static_cast<size_t>(quest)];
}

std::string_view LevelResourceFor(int quest) {
  // Numbers outside the table fall to the default, so no range check is needed.
  switch (quest) {
    case 2:
    case 7:
      return "/LevelGem";
    case 4:
    case 8:
      return "/LevelKeys";
    default:
      return {};
  }
}
