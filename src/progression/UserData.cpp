#include "progression/UserData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameCalculator.h"
#include "progression/GameManager.h"
#include "progression/StoredNumbers.h"

namespace rb {

namespace {

PersistentStore& Store() { return PersistentStore::Current(); }

// The damaged coin text last reported, so a damaged value is logged once, not at every read.
std::string& LastDamagedCoin() {
  static std::string s;
  return s;
}

void ReportDamagedCoin(const std::string& what) {
  if (LastDamagedCoin() == what) return;
  LastDamagedCoin() = what;
  log::Error("Profile key \"Coin\" holds {}, not a whole number of coins; reading 0 until the next coin change",
             what);
}

}  // namespace

int64_t UserData::Coin() {
  const PersistentStore& s = Store();
  const store::PrefValue* stored = s.Find(kCoinKey);
  if (!stored) return 0;
  if (const std::string* text = std::get_if<std::string>(stored)) {
    // Read in place, and a text far longer than any number (a damaged one of megabytes) is
    // not even parsed: the purse is read often.
    if (text->size() <= 64) {
      if (auto v = ParseInt64(*text)) return *v;
    }
    ReportDamagedCoin("\"" + log::Clip(*text) + "\"");
    return 0;
  }
  // Written as a number by an older build or a tool: keep the coins rather than lose them.
  const int asInt = s.GetInt(kCoinKey, INT_MIN);
  if (asInt != INT_MIN) return asInt;
  const float asFloat = s.GetFloat(kCoinKey, NAN);
  if (std::isfinite(asFloat) && std::fabs(asFloat) < 9.2e18f) return static_cast<int64_t>(asFloat);
  ReportDamagedCoin("a value of another kind");
  return 0;
}

void UserData::SetCoin(int64_t value) {
  Store().SetString(kCoinKey, std::to_string(value));
  LastDamagedCoin().clear();
  onCoinChange.Invoke();
}

int UserData::PlayerExp() { return stored::ReadInt(stored::kPlayerExp); }

void UserData::SetPlayerExp(int value) {
  Store().SetInt(kPlayerExpKey, value);
  CheckLevel();
  onExpChange.Invoke();
}

int UserData::PlayerLevel() { return stored::ReadInt(stored::kPlayerLevel); }

void UserData::SetPlayerLevel(int value) {
  value = std::clamp(value, 1, stored::kMaxPlayerLevel);
  Store().SetInt(kPlayerLevelKey, value);
  log::Info("LevelUp: {}", value);
  onLevelUp.Invoke(value);
  if (GameManager* gm = GameManager::gInstance()) gm->SetAchievementWeaponProgress(AchievementType::Level, value);
}

int UserData::CurrentPlayingLevel() { return stored::ReadInt(stored::kCurrentLevel); }

void UserData::SetCurrentPlayingLevel(int value) {
  Store().SetInt(kCurrentLevelKey, std::clamp(value, 1, stored::kMaxPlayingLevel));
  onLevelChange.Invoke();
}

int UserData::EquippingWeaponID() { return Store().GetInt(kEquippingWeaponKey, -1); }

void UserData::SetEquippingWeaponID(int value) {
  Store().SetInt(kEquippingWeaponKey, value);
  onEquipWeapon.Invoke();
}

int UserData::EquippingOutfitID() { return Store().GetInt(kEquippingOutfitKey, 0); }

void UserData::SetEquippingOutfitID(int value) {
  Store().SetInt(kEquippingOutfitKey, value);
  onEquipOutfit.Invoke();
}

float UserData::GetExpFillAmount() {
  return static_cast<float>(PlayerExp()) / static_cast<float>(GameCalculator::CalculateExpRequire(PlayerLevel()));
}

void UserData::CheckLevel() {
  const int level = PlayerLevel();
  if (level < stored::kMaxPlayerLevel && PlayerExp() > GameCalculator::CalculateExpRequire(level)) LevelUp();
}

// The experience is reset without a second level check: 0 never exceeds the requirement
// of a valid level, and a level-up must never lead into another one.
void UserData::LevelUp() {
  SetPlayerLevel(PlayerLevel() + 1);
  Store().SetInt(kPlayerExpKey, 0);
  onExpChange.Invoke();
}

bool UserData::DefaultOf(std::string_view name) { return name == "MenuVisual" || name == "ShowDamage"; }

bool UserData::Is(std::string_view name) {
  const int def = DefaultOf(name) ? 1 : 0;
  // A text or a fraction under a setting's name reads as its default (one log line).
  const int v = stored::ReadInt(stored::Range{name, INT_MIN, INT_MAX, static_cast<double>(def)}, name);
  if (v != 0 && v != 1) {
    // Any other number is off, as it always was; said once per key and value.
    static std::set<std::string, std::less<>> told;
    if (told.insert(std::string(name) + '=' + std::to_string(v)).second) {
      log::Warn("Profile setting \"{}\" holds {}, neither 1 (on) nor 0 (off); reading off", name, v);
    }
  }
  return v == 1;
}

void UserData::Set(std::string_view name, int value) {
  Store().SetInt(name, value);
  onChangeParameterBool.Invoke(std::string(name));
}

bool PersistenData::TutorialCompleted() { return Store().GetInt("TutorialCompleted", 0) == 1; }

void PersistenData::SetTutorialCompleted(bool value) { Store().SetInt("TutorialCompleted", value ? 1 : 0); }

bool PersistenData::Music() { return Store().GetInt("Music", 1) == 1; }

void PersistenData::SetMusic(bool value) {
  Store().SetInt("Music", value ? 1 : 0);
  OnMusicChange.Invoke(value);
}

}  // namespace rb
