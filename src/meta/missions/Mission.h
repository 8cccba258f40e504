// One goal of the meta game: a mission type, an authored target and reward before scaling,
// and progress. Daily missions, achievements and in-game missions derive from it; each kind
// scales the target and reward its own way and keeps progress and its taken flag where it
// needs to (the profile, or memory for the match).
//
// Stored keys are built from the kind's prefix and the type's name, so two missions of one
// kind and one type share their stored progress and taken flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "fight/MissionType.h"

namespace rb {

// "mission-kill", ...; empty outside the enumeration.
std::string_view MissionSpriteName(MissionType type);
// "Kill {0} enemy", ...; empty outside the enumeration.
std::string_view MissionDescriptionFormat(MissionType type);

class Mission {
 public:
  MissionType type = MissionType::Login;
  int32_t baseAmount = 0;  // the target before scaling
  int32_t baseReward = 0;  // coins before scaling
  // Raised whenever progress is stored and when a reward is taken.
  Event<> OnChange;

  Mission() = default;
  Mission(MissionType t, int32_t amount, int32_t reward) : type(t), baseAmount(amount), baseReward(reward) {}
  virtual ~Mission() = default;
  Mission(const Mission&) = default;
  Mission& operator=(const Mission&) = default;

  virtual int64_t GetAmount() const { return 99999; }
  virtual int64_t GetReward() const { return 0; }
  // The prefix of the stored keys.
  virtual std::string PrepKey() const;
  virtual bool IsTook() const { return false; }
  virtual void SetIsTook(bool) {}
  // Stored under PrepKey + "_Progress" as decimal text; storing raises OnChange.
  virtual int64_t Progress() const;
  virtual void SetProgress(int64_t value);
  virtual void SetMissionProgress(int64_t value) { SetProgress(value); }
  virtual void UpdateMissionProgress(int64_t amount);
  virtual bool CanReward() const { return Progress() >= GetAmount(); }
  // Adds GetReward() to the player's coins.
  virtual void TakeReward();

  std::string_view SpriteName() const { return MissionSpriteName(type); }
  // The type's text with {0} = GetAmount(); empty (and the error line "Why here") outside
  // the enumeration.
  std::string Description() const;
};

}  // namespace rb
