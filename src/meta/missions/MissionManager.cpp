/*
 * Holds the live lists of achievements, daily missions and match goals, and spreads progress
 * reports over them. Load fills the achievements and then either draws a new daily set or rebuilds
 * the stored one, depending on the saved day. The set is saved as pool indices plus the level it
 * was drawn at, while progress and taken flags are stored per mission type. Progress reports go
 * through WalkAll, which visits all three lists and then raises the manager's own onChange once.
 */
#include "meta/missions/MissionManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/store/PersistentStore.h"
#include "meta/missions/CalendarDay.h"
#include "meta/missions/MissionData.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"

namespace rb {

namespace {

PersistentStore& Store() { return PersistentStore::Current(); }

// "3-0-7-5-" into its indices; nothing when a piece is not a whole number.
std::optional<std::vector<int>> ParseIds(std::string_view text) {
  // The dash is purely a separator, so no negative number can come out, and empty pieces are
  // skipped. An empty text therefore gives an empty list, not a failure, and CheckDailyMission
  // handles the two differently.
  std::vector<int> ids;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('-', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    int v = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (ec != std::errc() || p != piece.data() + piece.size()) return std::nullopt;
    ids.push_back(v);
  }
  return ids;
}

std::string IdsText(const std::vector<int>& ids) {
  std::string s;
  // Each index is followed by a dash, the last one too: 3, 0, 7, 5 becomes "3-0-7-5-", which
  // ParseIds reads back unchanged.
  for (int id : ids) s += std::to_string(id) + "-";
  return s;
}

// Stored ids name today's missions when each is a distinct pool index and there are as
// many as a draw makes.
bool IdsFitPool(const std::vector<int>& ids, size_t poolSize) {
  // With a pool of 3 a draw makes 3 missions, so the default "0-1-2-3" does not fit and leads to a
  // new draw.
  if (ids.size() != std::min<size_t>(MissionData::kSetSize, poolSize)) return false;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] < 0 || static_cast<size_t>(ids[i]) >= poolSize) return false;
    // Searches only the indices before position i: in 3, 0, 3, 5 the third is found at the front
    // and the list is refused.
    if (std::find(ids.begin(), ids.begin() + i, ids[i]) != ids.begin() + i) return false;
  }
  return true;
}

// By index, holding each entry while it is worked on: a listener may redraw a list while it
// is walked, and a copy of the lists would cost allocations on every hit reported.
template <typename List, typename Apply>
void Walk(MissionType type, const List& list, bool dedupe, const Apply& apply) {
  bool applied = false;
  for (size_t i = 0; i < list.size(); ++i) {
    // A copy of the shared pointer, not a reference, so the mission survives a listener that
    // clears the list.
    const auto m = list[i];
    if (!m || m->type != type) continue;
    // Missions of one type in a stored list share one progress value. With 5 kills stored and 1
    // reported, the first mission writes 6; applying the change to a second one would make it 7.
    if (dedupe && applied) {
      m->OnChange.Invoke();  // shares the stored progress just written
      continue;
    }
    apply(*m);
    applied = true;
  }
}

template <typename Apply>
void WalkAll(MissionType type, const Apply& apply) {
  Walk(type, MissionManager::achievements, true, apply);
  Walk(type, MissionManager::todayMissions, true, apply);
  // Match goals count in memory, each for itself, so every matching one must receive the change.
  Walk(type, MissionManager::inGameMissions, false, apply);
  MissionManager::onChange.Invoke();
}

}  // namespace

void MissionManager::Load() {
  MissionData* data = MissionData::gInstance();
  // The achievements must be in place before CheckDailyMission, because on a new day it reports a
  // login that login achievements have to receive.
  achievements = data ? data->achievementPool : std::vector<std::shared_ptr<Achievement>>{};
  CheckDailyMission();
}

void MissionManager::CheckDailyMission() {
  const DateTime today = calendar::Today();
  const DateTime stored = calendar::StoredDay(kMissionDayKey);
  // A stored day equal to today, or slightly ahead of it, keeps the current set.
  if (today > stored) {
    log::Info("Load new daily mission");
    Store().SetString(kMissionDayKey, calendar::DayText(today));
    RandomDailyMission();
    // Reported after the draw, which sets the progress of the new missions to 0; the other way
    // round, a freshly drawn login mission would lose today's login.
    AddMissionProgress(MissionType::Login, 1);
    return;
  }
  log::Info("Reload daily mission");
  MissionData* data = MissionData::gInstance();
  const size_t poolSize = data ? data->dailyMissionPool.size() : 0;
  const std::string text = Store().GetString(kDailyIdsKey, "0-1-2-3");
  std::optional<std::vector<int>> ids = ParseIds(text);
  // An empty text is what RandomDailyMission stores when the pool has no entries. The first four
  // indices take its place, and the check below still decides whether they fit the pool.
  if (ids && ids->empty()) {
    ids = std::vector<int>{0, 1, 2, 3};
    Store().SetString(kDailyIdsKey, IdsText(*ids));
  }
  if (!ids || !IdsFitPool(*ids, poolSize)) {
    log::Warn("\"{}\" holds \"{}\", which does not name {} missions of the daily pool of {}; drawing today's missions again",
              kDailyIdsKey, log::Clip(text), std::min<size_t>(MissionData::kSetSize, poolSize), poolSize);
    RandomDailyMission();
    return;
  }
  // The level comes from the store, not from UserData, so levelling up during the day does not
  // move the targets and rewards of the current set.
  BuildToday(*ids, stored::ReadInt(stored::kDailyMissionLevel));
}

// Indexes the pool unchecked, so the ids must have passed IdsFitPool. Stored progress and taken
// flags are left as they are, which is how a restart keeps the day's state.
void MissionManager::BuildToday(const std::vector<int>& ids, int level) {
  todayMissions.clear();
  MissionData* data = MissionData::gInstance();
  if (!data) return;
  for (int id : ids) todayMissions.push_back(std::make_shared<DailyMission>(data->dailyMissionPool[id], level));
}

void MissionManager::RandomDailyMission() {
  todayMissions.clear();
  MissionData* data = MissionData::gInstance();
  const int n = data ? static_cast<int>(data->dailyMissionPool.size()) : 0;
  if (n == 0) log::Error("MissionData: the daily pool is empty; there are no daily missions today");
  std::vector<int> candidates;
  for (int i = 0; i < n; ++i) candidates.push_back(i);
  const int level = UserData::CurrentPlayingLevel();
  std::vector<int> ids;
  for (int slot = 0; slot < MissionData::kSetSize && !candidates.empty(); ++slot) {
    // Here k is a position among the remaining candidates, not a pool index. From 0 to 4, k = 2
    // takes index 2; if k is 2 again, it takes 3 from the remaining 0, 1, 3, 4. Erasing the pick
    // keeps the set free of repeats.
    const int k = Random::Global().Range(0, static_cast<int>(candidates.size()));
    const int id = candidates[k];
    candidates.erase(candidates.begin() + k);
    ids.push_back(id);
    auto m = std::make_shared<DailyMission>(data->dailyMissionPool[id], level);
    todayMissions.push_back(m);
    // Both values are stored by type, so without these resets a new mission would inherit the
    // count and taken flag of an earlier one of the same type.
    m->SetProgress(0);
    m->SetIsTook(false);
  }
  Store().SetString(kDailyIdsKey, IdsText(ids));
  Store().SetInt(kDailyLevelKey, level);
}

void MissionManager::RandomInGameMission() {
  inGameMissions.clear();
  MissionData* data = MissionData::gInstance();
  if (!data) return;
  const int level = UserData::CurrentPlayingLevel();
  const size_t n = std::min<size_t>(MissionData::kSetSize, data->inGameMissionPool.size());
  // Takes the first entries in pool order, with no random choice: a pool of 6 gives entries 0 to 3
  // in every match.
  for (size_t i = 0; i < n; ++i) inGameMissions.push_back(std::make_shared<IngameMission>(data->inGameMissionPool[i], level));
}

void MissionManager::AddMissionProgress(MissionType type, int64_t amount) {
  WalkAll(type, [amount](Mission& m) { m.UpdateMissionProgress(amount); });
}

void MissionManager::SetMissionProgress(MissionType type, int64_t value) {
  WalkAll(type, [value](Mission& m) { m.SetMissionProgress(value); });
}

bool MissionManager::IsNotyDailyMission() {
  return std::any_of(todayMissions.begin(), todayMissions.end(),
                     [](const auto& m) { return m && m->CanReward() && !m->IsTook(); });
}

bool MissionManager::IsNotyAchievement() {
  MissionData* data = MissionData::gInstance();
  if (!data) return false;
  // Reads the pool rather than the achievements list, so the answer does not depend on Load having
  // run.
  return std::any_of(data->achievementPool.begin(), data->achievementPool.end(),
                     [](const auto& a) { return a && a->CanReward(); });
}

// Clears only the lists in memory. The stored day, indices and progress remain, so a later Load on
// the same day rebuilds the same daily set.
void MissionManager::Reset() {
  achievements.clear();
  todayMissions.clear();
  inGameMissions.clear();
}

}  // namespace rb
