// The live fight behind the main menu: display stickmen with real weapons and the full AI
// in a small arena, who cannot be hurt, so the show never ends. It runs while the menu
// shows and the setting "MenuVisual" is on, and stops (stickmen frozen, arena hidden)
// otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Singleton.h"

namespace rb {

class CharacterInformation;
class Map;
class WeaponBase;

class MenuVisualEffectController : public Singleton<MenuVisualEffectController> {
 public:
  // Parent of the whole show: the arena, the stickmen and their weapons.
  GameObject* visualObject = nullptr;
  std::vector<Ref<CharacterInformation>> demoPlayers;
  Ref<Map> demoMap;
  std::vector<Color> playerColors;
  // Panels that, while any of them shows, turn the show's sound down.
  std::vector<GameObject*> reduceSoundWhenEnableGameobject;
  // Also turns the sound down while it says the menu is covered (screens that are not
  // objects of their own: the daily reward, the menu's pop-ups).
  std::function<bool()> isCovered;
  std::vector<Ref<WeaponBase>> weaponCreated;

  // Starts the show when "MenuVisual" is on, stops it otherwise.
  void CheckShowMenuVisual(bool spawnWeapon);
  // Starts (or restarts: fresh weapons and outfits) the show; only while the menu or the
  // daily reward (the menu's first screen of the day) shows.
  void ShowVisualMenu(bool start);
  void HideMenuVisual();
  // The profile's setting-changed event: "MenuVisual" switches the show at once.
  void UpdateMenuVisual(const std::string& prefKey);
  // True when none of the covering panels shows.
  bool CanPlaySound() const;
  bool IsRunning() const { return running_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void DestroyWeapons();
  uint64_t settingListener_ = 0;
  bool running_ = false;
  double lastTimeCheck_ = -1;  // real time of the last sound check
};

}  // namespace rb
