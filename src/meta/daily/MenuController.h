// The menu scene's start: on the first menu visit of a calendar day, offer today's gift of
// the seven-day login cycle; otherwise go straight to the menu.
//
// Stored keys: "DailyRewardDay" (the day of the last offer, "d:m:yyyy", default
// "1:1:1970") and "DailyReward_LoginCount" (the cycle position of the next offer, 0 to 6).
#pragma once

#include "engine/device/DateTime.h"
#include "meta/missions/ScreenLinks.h"

namespace rb {

class DailyRewardUI;

class MenuController {
 public:
  static constexpr const char* kDailyRewardDayKey = "DailyRewardDay";
  static constexpr const char* kLoginCountKey = "DailyReward_LoginCount";

  ScreenLinks links;
  DailyRewardUI* dailyRewardUI = nullptr;  // the screen whose gift is set

  // When the menu scene starts. A day later than the stored one (a clock set back counts
  // as the same day) sets today's gift, advances the cycle and switches to the daily
  // reward; the offer is used up the moment it is shown. Returns the state switched to.
  MetaScreen CheckDaily();
  // The menu, with the fight behind it.
  void ShowMenu();

  static DateTime DailyRewardDay();
  static void SetDailyRewardDay(const DateTime& day);
  // A stored value outside 0..6 is logged and reads as 0.
  static int LoginCount();
  // 7 or more (and anything negative) stores 0, so the cycle runs 0, 1, ..., 6, 0, ...
  static void SetLoginCount(int value);
};

}  // namespace rb
