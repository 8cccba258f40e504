// The weather effects of a match scene: one shows at a time.
#pragma once

#include <vector>

#include "engine/scene/Singleton.h"

namespace rb {

class WeatherSelector : public Singleton<WeatherSelector> {
 public:
  std::vector<GameObject*> weathers;
  // The next weather NextWeather shows.
  int currentWeather = 0;

  void DisableWeather();
  // Shows one weather drawn uniformly, hides the rest.
  void SetRandomWeather();
  // Shows weather `currentWeather` only, then moves on to the next (back to 0 after the last).
  void NextWeather();
  // Shows one of the given weathers (drawn uniformly; unknown indices are skipped), hides
  // the rest. An arena uses it for the weathers that suit its style.
  void SetWeatherAmong(const std::vector<int>& ids);
  // The weather showing, -1 when none.
  int ShownWeather() const;

 private:
  void ShowOnly(int index);
};

}  // namespace rb
