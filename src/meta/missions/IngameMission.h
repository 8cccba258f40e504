// One of the four goals of the match being played. Progress lives in memory and starts at
// 0 with every match; nothing is stored.
#pragma once

#include "meta/missions/Mission.h"

namespace rb {

class IngameMission : public Mission {
 public:
  int32_t currentPlayingLevel = 0;

  IngameMission() = default;
  IngameMission(const Mission& entry, int level)
      : Mission(entry.type, entry.baseAmount, entry.baseReward), currentPlayingLevel(level) {}

  // CompleteLevel: the playing level itself (winning the match completes it); otherwise
  // (currentPlayingLevel x 0.05 + 1) x baseAmount.
  int64_t GetAmount() const override;
  // 1.015^currentPlayingLevel x baseReward.
  int64_t GetReward() const override;
  std::string PrepKey() const override;
  // In memory; setting it raises no OnChange.
  int64_t Progress() const override { return progress_; }
  void SetProgress(int64_t value) override { progress_ = value; }

 private:
  int64_t progress_ = 0;
};

}  // namespace rb
