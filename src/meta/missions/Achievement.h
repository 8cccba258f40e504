// An endless goal, one per mission type: lifetime progress that is never reset, and a step
// (the number of claims) that raises the next target and reward.
#pragma once

#include "meta/missions/Mission.h"

namespace rb {

class Achievement : public Mission {
 public:
  using Mission::Mission;

  // (CurrentStep + 1) x 1.2^CurrentStep x baseAmount, summed term by term in single
  // precision: 10, 24, 43, 69 for a baseAmount of 10.
  int64_t GetAmount() const override;
  // 1.1^CurrentStep x baseReward: 100, 110, 121, 133 for a baseReward of 100.
  int64_t GetReward() const override;
  std::string PrepKey() const override;
  // Pays at the current step and moves to the next; progress stays, so the next target
  // counts from the same lifetime total.
  void TakeReward() override;

  // Stored under PrepKey + "_Step".
  int CurrentStep() const;
  void SetCurrentStep(int value);
};

}  // namespace rb
