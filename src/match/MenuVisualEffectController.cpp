/*
 * Runs the demo fight behind the menu by switching a tree of objects on and off.
 * CheckShowMenuVisual picks between ShowVisualMenu, which places, arms and wakes the stickmen, and
 * HideMenuVisual, which disarms and freezes them; both keep weaponCreated and running_ in step
 * with what is shown. A listener on the profile's boolean settings leads to the same choice, and
 * OnFrame separately adjusts the volume about once a second.
 */
#include "match/MenuVisualEffectController.h"

#include <climits>

#include "arena/Map.h"
#include "arena/WeatherSelector.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"
#include "fight/ProgressionCalls.h"
#include "fight/GameSettings.h"
#include "progression/UserData.h"
#include "stickman/AIController.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "ui/MixerSoundGroup.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"

namespace rb {

void MenuVisualEffectController::OnCreate() {
  if (visualObject) visualObject->SetActive(false);
}

void MenuVisualEffectController::OnStart() {
  // The callback captures `this`, so OnDestroyed has to remove it; an id of 0 means none is
  // registered.
  settingListener_ = UserData::onChangeParameterBool.Add([this](const std::string& key) { UpdateMenuVisual(key); });
}

void MenuVisualEffectController::OnDestroyed() {
  if (settingListener_) UserData::onChangeParameterBool.Remove(settingListener_);
  settingListener_ = 0;
}

void MenuVisualEffectController::UpdateMenuVisual(const std::string& prefKey) {
  if (prefKey == "MenuVisual") CheckShowMenuVisual(false);
}

// Despite its name, the flag only decides whether ShowVisualMenu resets the AI delays; new weapons
// are handed out either way.
void MenuVisualEffectController::CheckShowMenuVisual(bool spawnWeapon) {
  if (settings::IsOn("MenuVisual")) {
    ShowVisualMenu(spawnWeapon);
  } else {
    HideMenuVisual();
  }
}

void MenuVisualEffectController::DestroyWeapons() {
  for (const Ref<WeaponBase>& r : weaponCreated) {
    if (WeaponBase* w = r.Get()) world().Destroy(&w->gameObject());
  }
  weaponCreated.clear();
}

void MenuVisualEffectController::ShowVisualMenu(bool start) {
  // Without a UIController the state is None, and the show does not start.
  UIController* ui = UIController::gInstance();
  const GameUIState state = ui ? ui->GetCurrentState() : GameUIState::None;
  // Over the menu, or a pop-up over it (the settings switching the fight back on, the missions).
  const bool overMenu = ui && ui->lastState == GameUIState::Menu &&
                        (state == GameUIState::Setting || state == GameUIState::DailyMission);
  if (state != GameUIState::Menu && state != GameUIState::DailyReward && !overMenu) return;
  if (visualObject) visualObject->SetActive(true);
  DestroyWeapons();
  if (Map* m = demoMap.Get()) m->UnfreezePlatform();
  std::vector<CharacterInformation*> all;
  // Each fighter's AI gets this whole list, so it holds the fighter itself and possibly null
  // entries.
  for (const Ref<CharacterInformation>& r : demoPlayers) all.push_back(r.Get());
  Map* map = demoMap.Get();
  Random& random = Random::Global();
  for (int i = 0; i < static_cast<int>(demoPlayers.size()); ++i) {
    CharacterInformation* c = demoPlayers[i].Get();
    if (!c) continue;
    if (map) c->transform().SetPosition(map->GetSpawnPosition(i));
    c->gameObject().name = "DemoPlayer" + std::to_string(i);
    if (i < static_cast<int>(playerColors.size())) c->SetColor(playerColors[i]);
    // Fighter i takes the layer kDisplay1 + i, so the display layers must be numbered in a row.
    c->gameObject().SetLayerRecursively(gamelayers::kDisplay1 + i);
    AIController* ai = c->GetComponent<AIController>();
    if (ai) {
      ai->SetEnabled(true);
      ai->RegisterEnemies(all);
    }
    if (CharacterHealth* h = c->characterHealth) {
      h->Respawn();
      h->CanTakeDamage = false;
      h->SetHealthBar(0, Color::White());
    }
    c->SetOutFit(progress::GetRandomOutfit(INT_MAX));
    // The last run's weapon was already given to Destroy above; the stickman lets go of it before
    // it gets another.
    c->DropWeapon();
    c->Unfreeze();
    if (start && ai) ai->ResetDelay();
    const int weaponId = progress::RandomWeaponSpawn(0, INT_MAX);
    // A negative id means there is no weapon to give, and this fighter goes on without one.
    if (weaponId < 0) continue;
    Transform* parent = visualObject ? &visualObject->transform() : nullptr;
    if (WeaponBase* w = weapons::SpawnWeapon(world(), weaponId, c, Vec3(), parent, true, random.Range(0, 5))) {
      weaponCreated.push_back(w);
    }
  }
  if (WeatherSelector* weather = WeatherSelector::gInstance()) weather->SetRandomWeather();
  // The new weapons' sounds join the show's sound group.
  if (visualObject) {
    if (auto* route = visualObject->GetComponent<CheckMixerSoundGroup>()) route->Route();
  }
  running_ = true;
}

void MenuVisualEffectController::HideMenuVisual() {
  for (const Ref<CharacterInformation>& r : demoPlayers) {
    CharacterInformation* c = r.Get();
    if (!c) continue;
    // Weapons are let go before DestroyWeapons runs, so no stickman still holds one that is being
    // destroyed.
    c->DropWeapon();
    c->Freeze(false);
  }
  DestroyWeapons();
  if (Map* m = demoMap.Get()) m->FreezePlatform();
  if (visualObject) visualObject->SetActive(false);
  running_ = false;
}

void MenuVisualEffectController::OnFrame() {
  const double now = world().time().realtimeSinceStartup();
  // The start value -1 lets the first frame through. After a check at 10.0 s, a frame at 10.6 is
  // skipped and one at 11.0 passes. Real time keeps the pace the same at any time scale.
  if (lastTimeCheck_ >= 0 && now - lastTimeCheck_ < 1) return;
  lastTimeCheck_ = now;
  // The show sounds quieter while another panel covers the menu.
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) {
    snd->SetMenuVisualGroup(CanPlaySound() ? 0.3f : 0.1f);
  }
}

bool MenuVisualEffectController::CanPlaySound() const {
  // Either source is enough to lower the sound: the callback, or one active panel in the list.
  if (isCovered && isCovered()) return false;
  for (GameObject* g : reduceSoundWhenEnableGameobject) {
    if (g && g->activeInHierarchy()) return false;
  }
  return true;
}

}  // namespace rb
