/*
 * Turns the mission JSON into three pools, dropping bad entries with a warning instead of failing
 * the load. FromJson runs ReadPool once per pool; ReadPool passes each listed entry through
 * ReadEntry and hands the valid ones to a callback that adds them to the right pool. The result is
 * never null, though its pools may be empty or short, so users of the pools must cope with fewer
 * than kSetSize entries.
 */
#include "meta/missions/MissionData.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/ContentJson.h"
#include "core/Log.h"

namespace rb {

namespace {

constexpr std::string_view kSource = "MissionData";

// Pairs each type's name with its enumeration value, so the JSON can name types in text and
// ReadEntry can cast the number found back to MissionType.
std::array<content::EnumName, kMissionTypeCount> TypeNames() {
  std::array<content::EnumName, kMissionTypeCount> n{};
  for (int i = 0; i < kMissionTypeCount; ++i) n[i] = {MissionTypeName(static_cast<MissionType>(i)), i};
  return n;
}

std::optional<Mission> ReadEntry(const nlohmann::json& j, const std::string& source) {
  // This must come before j.value below, which throws on anything but an object.
  if (!j.is_object()) {
    log::Warn("{}: a mission entry must be an object, not {}; skipped", source, j.dump());
    return std::nullopt;
  }
  const auto names = TypeNames();
  auto t = content::ReadEnum(j.value("type", nlohmann::json()), names, "mission type", source);
  if (!t) return std::nullopt;
  Mission m;
  m.type = static_cast<MissionType>(*t);
  content::Read(j, "baseAmount", m.baseAmount, source);
  content::Read(j, "baseReward", m.baseReward, source);
  // Both numbers start at 0 in a new Mission, so an entry whose target was not filled in is
  // dropped here, while an unfilled reward passes as 0 coins.
  if (m.baseAmount < 1) {
    log::Warn("{}: {} mission has target {}; a target below 1 would be met before anything happens; skipped", source,
              MissionTypeName(m.type), m.baseAmount);
    return std::nullopt;
  }
  if (m.baseReward < 0) {
    log::Warn("{}: {} mission pays {} coins; a reward cannot take coins away; skipped", source, MissionTypeName(m.type),
              m.baseReward);
    return std::nullopt;
  }
  return m;
}

const nlohmann::json& Field(const nlohmann::json& j, const char* key) {
  // Static because the function returns a reference, which must stay valid after the call when the
  // key is absent.
  static const nlohmann::json null;
  auto it = j.find(key);
  return it == j.end() ? null : *it;
}

template <typename Add>
void ReadPool(const nlohmann::json& j, const char* key, Add add) {
  const nlohmann::json& list = Field(j, key);
  // An absent key and an explicit null are treated alike: one warning, and the pool stays empty.
  if (list.is_null()) {
    log::Warn("{}: there is no \"{}\"", kSource, key);
    return;
  }
  const std::string where = std::string(kSource) + " " + key;
  for (const content::Entry& e : content::ReadList(list, "mission", where)) {
    if (auto m = ReadEntry(e.value, e.source)) add(*m, e.source);
  }
}

}  // namespace

std::unique_ptr<MissionData> MissionData::FromJson(const nlohmann::json& j) {
  auto d = std::make_unique<MissionData>();
  if (!j.is_object()) {
    log::Error("{}: the mission data must be a JSON object; starting with empty pools", kSource);
    return d;
  }
  ReadPool(j, "achievementPool", [&](const Mission& m, const std::string& source) {
    // The first entry of a type wins, so the order in the JSON decides which achievement is kept.
    const bool taken = std::any_of(d->achievementPool.begin(), d->achievementPool.end(),
                                   [&](const auto& a) { return a->type == m.type; });
    if (taken) {
      log::Warn("{}: a second {} achievement would share the first one's progress and step; skipped", source,
                MissionTypeName(m.type));
      return;
    }
    d->achievementPool.push_back(std::make_shared<Achievement>(m.type, m.baseAmount, m.baseReward));
  });
  // Several entries of one type are allowed here. Skipped entries leave no gap: if the second of
  // three is bad, the third gets index 1. MissionManager stores these indices, so reordering the
  // pool or inserting entries changes which missions a saved day refers to. The level 0 is a
  // placeholder; the real one is given when a mission is created from the entry.
  ReadPool(j, "dailyMissionPool", [&](const Mission& m, const std::string&) { d->dailyMissionPool.emplace_back(m, 0); });
  ReadPool(j, "inGameMissionPool", [&](const Mission& m, const std::string&) { d->inGameMissionPool.emplace_back(m, 0); });
  if (d->dailyMissionPool.size() < kSetSize) {
    log::Warn("{}: the daily pool has {} usable entries; a day draws {}, so it will draw fewer", kSource,
              d->dailyMissionPool.size(), kSetSize);
  }
  if (d->inGameMissionPool.size() < kSetSize) {
    log::Warn("{}: the in-game pool has {} usable entries; a match uses {}, so it will have fewer", kSource,
              d->inGameMissionPool.size(), kSetSize);
  }
  return d;
}

std::string MissionData::ToString() const {
  return fmt::format("MissionData({} achievements, {} daily missions, {} in-game missions)", achievementPool.size(),
                     dailyMissionPool.size(), inGameMissionPool.size());
}

}  // namespace rb
