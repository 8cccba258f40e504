// One of today's four missions: drawn from the daily pool at the player's playing level,
// paid once (a stored taken flag) when its target is reached.
#pragma once

#include "meta/missions/Mission.h"

namespace rb {

class DailyMission : public Mission {
 public:
  int32_t currentPlayingLevel = 0;  // the playing level when the mission was drawn

  DailyMission() = default;
  // Copies type, baseAmount and baseReward of a pool entry.
  DailyMission(const Mission& entry, int level)
      : Mission(entry.type, entry.baseAmount, entry.baseReward), currentPlayingLevel(level) {}

  // 1.02^currentPlayingLevel x baseAmount. Logins and collected daily missions are counted
  // from zero every day, so their targets stay at baseAmount: scaled, they would outgrow
  // what one day can hold (a second login, a fifth daily mission) and never complete.
  int64_t GetAmount() const override;
  // 1.02^currentPlayingLevel x baseReward.
  int64_t GetReward() const override;
  std::string PrepKey() const override;
  // Stored under PrepKey + "_Took".
  bool IsTook() const override;
  void SetIsTook(bool value) override;
  // Once: coins, the taken flag, OnChange, and one step of the weapon achievements that
  // count completed daily missions.
  void TakeReward() override;

  // Whether the target keeps baseAmount at every level.
  static bool IsCountedPerDay(MissionType t) { return t == MissionType::Login || t == MissionType::CompleteDaily; }
};

}  // namespace rb
