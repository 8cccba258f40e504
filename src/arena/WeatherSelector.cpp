/*
 * Switches a list of weather objects so that at most one is active. The public setters pick an
 * index by different rules and leave the switching to ShowOnly, which treats an index that matches
 * no slot as "hide all".
 */
#include "arena/WeatherSelector.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/scene/GameObject.h"

namespace rb {

void WeatherSelector::ShowOnly(int index) {
  for (int i = 0; i < static_cast<int>(weathers.size()); ++i) {
    if (weathers[i]) weathers[i]->SetActive(i == index);
  }
}

void WeatherSelector::DisableWeather() { ShowOnly(-1); }

void WeatherSelector::SetRandomWeather() {
  if (weathers.empty()) return;
  ShowOnly(Random::Global().Range(0, static_cast<int>(weathers.size())));
}

void WeatherSelector::NextWeather() {
  if (weathers.empty()) return;
  // The field is public and the list can change size, so a stale index restarts at 0 instead of
  // reading out of bounds.
  if (currentWeather < 0 || currentWeather >= static_cast<int>(weathers.size())) currentWeather = 0;
  ShowOnly(currentWeather);
  currentWeather = (currentWeather + 1) % static_cast<int>(weathers.size());
}

void WeatherSelector::SetWeatherAmong(const std::vector<int>& ids) {
  std::vector<int> valid;
  for (int id : ids) {
    // An empty slot counts as unknown. An id given twice is kept twice, so {1, 1, 2} shows 1 two
    // times in three.
    if (id >= 0 && id < static_cast<int>(weathers.size()) && weathers[id]) {
      valid.push_back(id);
    } else {
      log::Warn("Weather {} does not exist; skipped", id);
    }
  }
  // With nothing valid to show, the present weather stays as it is.
  if (valid.empty()) return;
  // Cosmetic: the choice of rain or snow must not shift the fight's random numbers.
  ShowOnly(valid[Random::Cosmetic().Range(0, static_cast<int>(valid.size()))]);
}

int WeatherSelector::ShownWeather() const {
  for (int i = 0; i < static_cast<int>(weathers.size()); ++i) {
    // Reads the objects' own active flags, so it also sees changes made outside this class.
    if (weathers[i] && weathers[i]->activeSelf()) return i;
  }
  return -1;
}

}  // namespace rb
