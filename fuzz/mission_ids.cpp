// "SaveDailyMissionIDs" and "MissionDay": today's daily missions as the profile keeps them
// (pool indices, "3-0-7-5-") and the day they were drawn ("d:m:yyyy"). Whatever is stored,
// loading never fails and leaves four distinct missions of the pool; the ids it leaves
// stored read back as the same missions at the next start of the same day.
//
// Input: the stored ids, a newline, the stored day (empty: today).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/scene/Singleton.h"
#include "engine/store/PersistentStore.h"
#include "meta/missions/CalendarDay.h"
#include "meta/missions/MissionData.h"
#include "meta/missions/MissionManager.h"

using namespace rb;

namespace {

// Six daily entries, so a draw leaves two out and a stored index can point past the pool.
const char* const kPools = R"({
  "achievementPool": [{"type": "Login", "baseAmount": 3, "baseReward": 300}],
  "dailyMissionPool": [
    {"type": "Login", "baseAmount": 1, "baseReward": 100},
    {"type": "Kill", "baseAmount": 10, "baseReward": 100},
    {"type": "DealDamage", "baseAmount": 500, "baseReward": 200},
    {"type": "Headshot", "baseAmount": 3, "baseReward": 50},
    {"type": "PickupWeapon", "baseAmount": 2, "baseReward": 40},
    {"type": "EarnCoin", "baseAmount": 200, "baseReward": 60}
  ],
  "inGameMissionPool": [{"type": "Kill", "baseAmount": 1, "baseReward": 50}]
})";

std::vector<int> TodayTypes() {
  std::vector<int> out;
  for (const auto& m : MissionManager::todayMissions) out.push_back(static_cast<int>(m->type));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  SingletonScriptableObject<MissionData>::Set(MissionData::FromJson(nlohmann::json::parse(kPools)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  PersistentStore& store = PersistentStore::Current();
  const auto fields = fuzz::Fields(fuzz::AsText(data, size), 2, '\n');
  store.SetString(MissionManager::kDailyIdsKey, fields[0]);
  store.SetString(MissionManager::kMissionDayKey,
                  fields[1].empty() ? calendar::DayText(calendar::Today()) : std::string(fields[1]));

  MissionManager::Reset();
  MissionManager::Load();
  const std::vector<int> first = TodayTypes();
  RB_FUZZ_CHECK(first.size() == static_cast<size_t>(MissionData::kSetSize), "four daily missions after a load");
  for (size_t i = 0; i < first.size(); ++i) {
    for (size_t j = 0; j < i; ++j) RB_FUZZ_CHECK(first[i] != first[j], "the four are distinct entries of the pool");
  }
  // The next start on the same day finds what this one left and rebuilds the same four.
  MissionManager::Reset();
  MissionManager::Load();
  RB_FUZZ_CHECK(TodayTypes() == first, "the stored ids read back as the same missions");
  MissionManager::Reset();
  return 0;
}
