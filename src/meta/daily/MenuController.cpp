#include "meta/daily/MenuController.h"

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "meta/daily/DailyRewardItemUI.h"
#include "meta/daily/DailyRewardUI.h"
#include "meta/missions/CalendarDay.h"

namespace rb {

MetaScreen MenuController::CheckDaily() {
  const DateTime today = calendar::Today();
  MetaScreen next = MetaScreen::Menu;
  if (today > DailyRewardDay()) {
    SetDailyRewardDay(today);
    log::Info("Load new daily reward");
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

int MenuController::LoginCount() {
  const int v = PersistentStore::Current().GetInt(kLoginCountKey, 0);
  if (v >= 0 && v < DailyRewardItemUI::kDays) return v;
  log::Warn("\"{}\" holds {}, outside the {}-day cycle; reading 0", kLoginCountKey, v, DailyRewardItemUI::kDays);
  return 0;
}

void MenuController::SetLoginCount(int value) {
  PersistentStore::Current().SetInt(kLoginCountKey, value >= 0 && value < DailyRewardItemUI::kDays ? value : 0);
}

}  // namespace rb
