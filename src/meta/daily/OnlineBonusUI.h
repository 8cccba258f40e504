// The game logic of the online-bonus pop-up: a level-scaled coin gift, five times as much
// after a rewarded video. It has no cooldown of its own; it pays each time it is claimed.
//
// Stored key: "LastTimeOnlineReward", the time of the last claim as the decimal text of a
// 64-bit serialised local date-time (see SerializeLocalTime).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/device/DateTime.h"
#include "meta/missions/ScreenLinks.h"

namespace rb {

// A local time as 64 bits that keep its kind: the UTC ticks with the "local" flag in the
// top bit, so the instant survives a change of time zone.
int64_t SerializeLocalTime(const DateTime& local, int offsetMinutes);
// Back into local time in the zone `offsetMinutes`; nothing for a value that is no date.
std::optional<DateTime> DeserializeLocalTime(int64_t binary, int offsetMinutes);

class OnlineBonusUI {
 public:
  static constexpr const char* kLastTimeKey = "LastTimeOnlineReward";

  // When created: LastTimeOnlineReward <- now.
  explicit OnlineBonusUI(ScreenLinks links = {});
  OnlineBonusUI(const OnlineBonusUI&) = delete;
  OnlineBonusUI& operator=(const OnlineBonusUI&) = delete;

  ScreenLinks links;
  std::string lblEarnAmount;
  bool isShowing = false;

  // CurrentPlayingLevel x 100 + 1000 coins.
  static int64_t earnAmount();

  void SShow();
  void HHide();
  void ClickBack() { HHide(); }
  // Pays `value`, records the claim time and hides.
  void Claim(int64_t value);
  void ClickClaim();
  // Placement "rewarded_online_bonus_"; a paid-out video claims five times the amount.
  void ClickClaimX2();
  // LastTimeOnlineReward <- now - 5 minutes.
  void SetCanReward();

  // 1 January 1970 00:00 while nothing (or something unreadable) is stored.
  static DateTime LastTimeOnlineReward();
  static void SetLastTimeOnlineReward(const DateTime& local);

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  char claimButton_ = 0, claimX2Button_ = 0;
};

}  // namespace rb
