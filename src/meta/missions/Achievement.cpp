/*
 * Derives an endless goal's target and reward from one stored number, the step, kept under a key
 * that includes the mission type. TakeReward is the only method here that moves the step on, and
 * it tells the listeners of OnChange last, so they already see the new target.
 */
#include "meta/missions/Achievement.h"

#include <cmath>

#include "engine/store/PersistentStore.h"
#include "meta/missions/MissionNumbers.h"
#include "progression/GameCalculator.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"

namespace rb {

int64_t Achievement::GetAmount() const {
  const int step = CurrentStep();
  const float term = PowF(1.2f, static_cast<float>(step));
  // The same term is added step + 1 times; it isn't a series of growing powers. At step 2 the term
  // is 1.44, the sum 4.32, and a baseAmount of 10 gives 43 after truncation.
  float s = 0;
  // Past step 486 the term is infinite; stop there rather than loop over a damaged step.
  for (int i = 0; i <= step && std::isfinite(s); ++i) s += term;
  return missionnumbers::TruncateToInt64(s * static_cast<float>(baseAmount));
}

int64_t Achievement::GetReward() const {
  return missionnumbers::TruncateToInt64(PowF(1.1f, static_cast<float>(CurrentStep())) * static_cast<float>(baseReward));
}

std::string Achievement::PrepKey() const { return std::string("Achievement_") + MissionTypeName(type); }

void Achievement::TakeReward() {
  // Paid before the step rises, because GetReward reads the stored step: at step 1 a baseReward of
  // 100 pays 110, not 121.
  UserData::AddCoin(GetReward());
  SetCurrentStep(CurrentStep() + 1);
  OnChange.Invoke();
}

int Achievement::CurrentStep() const { return stored::ReadInt(stored::kAchievementStep, PrepKey() + "_Step"); }

void Achievement::SetCurrentStep(int value) { PersistentStore::Current().SetInt(PrepKey() + "_Step", value); }

}  // namespace rb
