#include "arena/WeatherSelector.h"

#include "core/Random.h"
#include "engine/scene/GameObject.h"

namespace rb {

void WeatherSelector::DisableWeather() {
  for (GameObject* w : weathers) {
    if (w) w->SetActive(false);
  }
}

void WeatherSelector::SetRandomWeather() {
  if (weathers.empty()) return;
  int pick = Random::Global().Range(0, static_cast<int>(weathers.size()));
  for (int i = 0; i < static_cast<int>(weathers.size()); ++i) {
    if (weathers[i]) weathers[i]->SetActive(i == pick);
  }
}

void WeatherSelector::NextWeather() {
  if (weathers.empty()) return;
  for (int i = 0; i < static_cast<int>(weathers.size()); ++i) {
    if (weathers[i]) weathers[i]->SetActive(i == currentWeather);
  }
  currentWeather = (currentWeather + 1) % static_cast<int>(weathers.size());
}

}  // namespace rb
