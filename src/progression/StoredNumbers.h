// The numbers the game keeps in the profile or takes from the remote configuration, each
// with the range it makes sense in and the value it has when missing. A profile can hold
// anything (an older build, a damaged file, a player's editor) and so can a server's
// answer; every such number is read through Read/Check below, once per use, so that one
// bad value can never crash the game, stall it or pay out absurd rewards.
//
// Out of range reads as the nearest end of the range or as the default (each row says
// which); a value of another kind, NaN or infinity reads as the default. A fetched number
// out of range is refused. Each bad value is logged once per key and value; nothing is
// written back, the next ordinary write of the key replaces it.
#pragma once

#include <optional>
#include <string_view>

namespace rb::stored {

enum class Outside {
  Nearest,  // a level of 400 reads as the highest level
  Default,  // a multiplier of 0 or 1e30 reads as 1
};

struct Range {
  std::string_view key;  // the key, or its pattern with '*' for the name or id it is made of
  double lo = 0, hi = 0;  // both ends valid
  double def = 0;
  Outside outside = Outside::Nearest;

  constexpr Range WithHi(double h) const {
    Range r = *this;
    r.hi = h;
    return r;
  }
};

// The player level stops where the experience curve still fits an int with room to spare
// (it overflows past 389): reaching it takes about 1.6 billion experience in all.
inline constexpr int kMaxPlayerLevel = 300;
// The quick-mode level stops where the rewards of a won match still fit (the level row's
// 1.03^L term passes the int range near 630) and enemies can still be hurt.
inline constexpr int kMaxPlayingLevel = 500;
// A parameter's upgrade price (1.16^L) passes the int range after level 103.
inline constexpr int kMaxParameterLevel = 100;
// An achievement's reward grows by 1.1 per step: 200 steps is already 190 million times
// the first reward.
inline constexpr int kMaxAchievementStep = 200;
// Counts (power-up charges, progress, opens) keep room below the int range for the
// additions made to them.
inline constexpr int kMaxCount = 1'000'000'000;
inline constexpr int kStyleCount = 5;

// The table. Talent levels end at the talent's own last level and weapon levels at the
// weapons' last level: their rows are completed with WithHi where they are read.
inline constexpr Range kPlayerLevel{"PlayerLevel", 1, kMaxPlayerLevel, 1};
inline constexpr Range kPlayerExp{"PlayerExp", 0, 2147483647, 0};
inline constexpr Range kCurrentLevel{"CurrentLevel", 1, kMaxPlayingLevel, 1};
inline constexpr Range kCurrentStyle{"CurrentStyle", 0, kStyleCount - 1, 0, Outside::Default};
inline constexpr Range kParameterLevel{"CharacterParameter_*_Level", 0, kMaxParameterLevel, 0};
inline constexpr Range kTalentLevel{"Talents_*_Level", -1, -1, -1};
inline constexpr Range kWeaponLevel{"Weapon*_Level", -1, -1, -1};
inline constexpr Range kWeaponExp{"Weapon*_EXP", 0, 2147483647, 0};
inline constexpr Range kBulletMultiply{"BulletMultiply", 0.1, 100, 1, Outside::Default};
inline constexpr Range kAmmoMultiplyFetched{"ammo_multiply", 0.1, 100, 1, Outside::Default};
// An owned outfit's key holds 1; anything else there (a damaged profile) owns nothing.
inline constexpr Range kOutfitOwned{"Outfit*", 1, 1, 0, Outside::Default};
inline constexpr Range kPowerUpAmount{"PowerUp_*_Amount", 0, kMaxCount, 3};
// Its default is 1 for the achievements of type Level (a new player is at level 1).
inline constexpr Range kWeaponAchievementProgress{"AchievementWeapon_*_Progress", 0, kMaxCount, 0};
inline constexpr Range kAchievementStep{"Achievement_*_Step", 0, kMaxAchievementStep, 0};
inline constexpr Range kDailyMissionLevel{"SaveLevelDailyMission", 0, kMaxPlayingLevel, 0};
inline constexpr Range kLoginCount{"DailyReward_LoginCount", 0, 6, 0, Outside::Default};

// The stored int under `key` (the row's own key when empty) within the row's range.
int ReadInt(const Range& r, std::string_view key = {});
// The stored float under `key` within the row's range.
float ReadFloat(const Range& r, std::string_view key = {});
// A number that came from outside the profile (the remote configuration): itself when it
// lies in the range, else nothing (logged once per value), and the caller keeps what it had.
std::optional<double> Accept(const Range& r, double value, std::string_view key = {});

}  // namespace rb::stored
