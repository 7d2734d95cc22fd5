#pragma once
// Complete: the other gameplay files build against this.
// The fixed sequence of quests: what each one needs and the texts it shows. The texts are the same
// in every environment.
#include <optional>
#include <string_view>

struct QuestInfo {
  int target;
  std::string_view mission;
  std::string_view banner;
  // The count text; empty means "counted / total".
  std::string_view countText;
  // Quest 0's banner waits until the move hint is done.
  bool bannerNeedsMoveHint;
};

inline constexpr int kQuestCount = 10;

// Nothing for a quest outside 0..9.
std::optional<QuestInfo> QuestFor(int quest);

// The stored quest's level folder resource, or empty when the quest loads none.
std::string_view LevelResourceFor(int quest);
