/*
 * Offers a gift at most once per calendar day, steered by two stored values: the day of the last
 * offer gates it, and the login count picks the row. Only an offer moves the count on, so days
 * without a visit neither reset the cycle nor skip a gift.
 */
#include "meta/daily/MenuController.h"

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "meta/daily/DailyRewardItemUI.h"
#include "meta/daily/DailyRewardUI.h"
#include "meta/missions/CalendarDay.h"
#include "progression/StoredNumbers.h"

namespace rb {

MetaScreen MenuController::CheckDaily() {
  const DateTime today = calendar::Today();
  MetaScreen next = MetaScreen::Menu;
  if (today > DailyRewardDay()) {
    SetDailyRewardDay(today);
    log::Info("Load new daily reward");
    // The gift is set from the count before it advances: a stored 6 offers the last gift, then
    // SetLoginCount receives 7 and stores 0.
    const int day = LoginCount();
    if (dailyRewardUI) dailyRewardUI->SetDailyReward(day);
    SetLoginCount(day + 1);
    next = MetaScreen::DailyReward;
  }
  links.SwitchState(next);
  return next;
}

void MenuController::ShowMenu() {
  links.SwitchState(MetaScreen::Menu);
  links.ShowMenuVisual(true);
}

DateTime MenuController::DailyRewardDay() { return calendar::StoredDay(kDailyRewardDayKey); }

void MenuController::SetDailyRewardDay(const DateTime& day) {
  PersistentStore::Current().SetString(kDailyRewardDayKey, calendar::DayText(day));
}

// Ties the range accepted on reading to the number of gifts, so changing one without the other
// stops the build.
static_assert(stored::kLoginCount.hi == DailyRewardItemUI::kDays - 1, "the login count runs through the gift cycle");

int MenuController::LoginCount() { return stored::ReadInt(stored::kLoginCount); }

void MenuController::SetLoginCount(int value) {
  PersistentStore::Current().SetInt(kLoginCountKey, value >= 0 && value < DailyRewardItemUI::kDays ? value : 0);
}

}  // namespace rb
