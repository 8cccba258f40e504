// The authored mission pools, read once per run from content/MissionData.json
// (SingletonScriptableObject<MissionData>::gInstance()).
//
// Each pool entry is {"type": a mission type's name, "baseAmount": target before scaling,
// "baseReward": coins before scaling}; a pool is an inline list, {"file": path} or
// {"folder": path}. Entries with an unknown type, a target below 1 or a negative reward
// are logged and skipped, as is a second achievement of a type (they would share one
// stored progress and step).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Singleton.h"
#include "meta/missions/Achievement.h"
#include "meta/missions/DailyMission.h"
#include "meta/missions/IngameMission.h"

namespace rb {

class MissionData {
 public:
  static constexpr std::string_view kTypeName = "MissionData";
  // Today's missions and a match's missions are sets of this many.
  static constexpr int kSetSize = 4;

  // Shared with MissionManager::achievements (the same objects), so a screen row that
  // holds one keeps it alive.
  std::vector<std::shared_ptr<Achievement>> achievementPool;
  // Templates: only type, baseAmount and baseReward are used.
  std::vector<DailyMission> dailyMissionPool;
  std::vector<IngameMission> inGameMissionPool;

  static std::unique_ptr<MissionData> FromJson(const nlohmann::json& j);
  std::string ToString() const;

  // The loaded asset (loading it on first use).
  static MissionData* gInstance() { return SingletonScriptableObject<MissionData>::gInstance(); }
};

}  // namespace rb
