// The player's profile: coins, experience, player level, the quick-mode level being played,
// the equipped weapon and outfit, and the on/off settings. There is no copy in memory:
// every property reads and writes the PersistentStore, so a value is saved the moment it is
// set, and every setter raises its notification.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Event.h"

namespace rb {

class UserData {
 public:
  // Stored as the decimal text of a signed 64-bit integer, so it holds any amount. A damaged
  // text reads as 0 (with one log line) and is replaced by the next write.
  static int64_t Coin();
  static void SetCoin(int64_t value);
  // Stops at the ends of the 64-bit range: a total edited up to the limit must not wrap
  // round to a debt when the next reward lands.
  static void AddCoin(int64_t delta) {
    int64_t sum = 0;
    if (__builtin_add_overflow(Coin(), delta, &sum)) sum = delta > 0 ? INT64_MAX : INT64_MIN;
    SetCoin(sum);
  }

  // Writing the experience may raise the player level by one (CheckLevel). The levels read
  // within the game's range (progression/StoredNumbers.h) whatever the profile holds, and
  // are written within it.
  static int PlayerExp();
  static void SetPlayerExp(int value);
  static int PlayerLevel();
  static void SetPlayerLevel(int value);
  static int CurrentPlayingLevel();
  static void SetCurrentPlayingLevel(int value);
  // -1: no weapon chosen.
  static int EquippingWeaponID();
  static void SetEquippingWeaponID(int value);
  static int EquippingOutfitID();
  static void SetEquippingOutfitID(int value);

  // Fill of the experience bar: PlayerExp / requirement of the player level.
  static float GetExpFillAmount();
  static void CheckLevel();
  static void LevelUp();

  // On/off settings: "MenuVisual" and "ShowDamage" default on, every other name off.
  static bool Is(std::string_view name);
  static void Set(std::string_view name, int value);
  static bool DefaultOf(std::string_view name);

  static inline Event<> onCoinChange;
  static inline Event<> onExpChange;
  static inline Event<int> onLevelUp;
  static inline Event<> onLevelChange;
  static inline Event<> onEquipWeapon;
  static inline Event<> onEquipOutfit;
  static inline Event<const std::string&> onChangeParameterBool;
  static inline Event<int> onUnlockWeapon;  // raised by WeaponProperty with the weapon id
  static inline Event<> onTalentChange;     // raised by BaseTalent

  static constexpr std::string_view kCoinKey = "Coin";
  static constexpr std::string_view kPlayerExpKey = "PlayerExp";
  static constexpr std::string_view kPlayerLevelKey = "PlayerLevel";
  static constexpr std::string_view kCurrentLevelKey = "CurrentLevel";
  static constexpr std::string_view kEquippingWeaponKey = "EquippingWeaponID";
  static constexpr std::string_view kEquippingOutfitKey = "EquippingOutfitID";
};

// The older profile class; two of its keys are still read.
class PersistenData {
 public:
  static bool TutorialCompleted();
  static void SetTutorialCompleted(bool value);
  static bool Music();
  static void SetMusic(bool value);
  static inline Event<bool> OnMusicChange;
};

}  // namespace rb
