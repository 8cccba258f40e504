// The weather effects of a match scene: one shows at a time.
#pragma once

#include <vector>

#include "core/Singleton.h"

namespace rb {

class WeatherSelector : public Singleton<WeatherSelector> {
 public:
  std::vector<GameObject*> weathers;
  int currentWeather = 0;

  void DisableWeather();
  void SetRandomWeather();
  void NextWeather();
};

}  // namespace rb
