/*
 * Looks for the first fault in the two content files and words it as one message. Both files are
 * parsed as plain JSON first, so that a syntax error is reported with its position before the
 * stickman and registry objects are asked for; those are then checked for the entries the game
 * needs. Each helper returns nothing when its part is in order, and the first message found ends
 * the check.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "arena/MapLayout.h"
#include "core/Resources.h"
#include "progression/GameManager.h"
#include "stickman/StickmanTemplate.h"

namespace ragbrawl {

namespace {

std::string Where(const char* file) { return (std::filesystem::path(rb::resources::ContentDir()) / file).string(); }

// A file that cannot be read or is not JSON, with the parser's line and column.
std::optional<std::string> JsonFault(const char* file) {
  auto text = rb::resources::LoadText(file);
  if (!text) return Where(file) + " cannot be read";
  try {
    // The last two flags make the parser throw on a syntax error and skip comments, so a commented
    // file passes.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, true, true);
    (void)parsed;
  } catch (const nlohmann::json::exception& e) {
    return Where(file) + ": " + e.what();
  }
  return std::nullopt;
}

std::optional<std::string> StickmanFault() {
  const rb::StickmanDef& def = rb::StickmanDef::Default();
  if (def.parts.empty()) return Where("stickman.json") + ": \"parts\" holds no usable body part";
  for (const char* role : {"head", "hip", "torso", "holderRig", "leftKnee", "rightKnee"}) {
    const auto it = def.roles.find(role);
    // A role that names a part missing from the list fails just like a role that is absent.
    const bool named = it != def.roles.end() && std::any_of(def.parts.begin(), def.parts.end(), [&](const auto& p) {
      return p.name == it->second;
    });
    if (!named) return Where("stickman.json") + ": \"roles\" does not give the part that is the " + role;
  }
  return std::nullopt;
}

std::optional<std::string> RegistryFault() {
  const rb::GameManager* gm = rb::GameManager::gInstance();
  if (!gm) return Where("GameManager.json") + " cannot be loaded";
  for (int s = 0; s < rb::GameManager::kStyleCount; ++s) {
    bool placeable = false;
    for (const rb::MapEntry& m : gm->mapPools[s]) {
      // One arena that loads is enough for a style; entries that fail beside it are not reported.
      if (rb::arena::LoadLayout(s, m.id)) {
        placeable = true;
        break;
      }
    }
    if (!placeable) {
      return Where("GameManager.json") + ": \"mapPools\"[" + std::to_string(s) + "] holds no arena whose layout loads";
    }
  }
  if (gm->weaponPools.empty()) return Where("GameManager.json") + ": \"weaponPools\" holds no weapon";
  if (gm->ingameStats.size() != 4) return Where("GameManager.json") + ": \"ingameStats\" must hold the four rows";
  if (gm->upgradeCharacters.size() != rb::BaseCharacterParameter::kTypeCount) {
    return Where("GameManager.json") + ": \"upgradeCharacters\" must hold the eight parameters";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckRequiredContent() {
  for (const char* file : {"stickman.json", "GameManager.json"}) {
    if (auto fault = JsonFault(file)) return fault;
  }
  if (auto fault = StickmanFault()) return fault;
  return RegistryFault();
}

}  // namespace ragbrawl
