// The shop, character upgrades, talents screens of the game scene (see ScreenSets.h).
#include <string>

#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "progression/GameManager.h"
#include "ui/SpendSounds.h"
#include "ui/ScreenSets.h"
#include "ui/ShopScreensView.h"
#include "ui/ShopUI.h"
#include "ui/StickShopDisplayController.h"
#include "ui/UIController.h"
#include "ui/UITalents.h"
#include "ui/UIUpgradeCharacterParameter.h"

namespace rb::screens {

namespace {

// The shop draws a weapon as "weapon-" + its id: the picture of its body.
void AddWeaponIcons() {
  SpriteLibrary* sprites = Services::Get().sprites;
  const GameManager* gm = GameManager::gInstance();
  if (!sprites || !gm) return;
  for (const WeaponEntry& w : gm->weaponPools) {
    const auto body = w.definition.find("body");
    if (body == w.definition.end() || !body->is_object() || !body->contains("sprite") || !(*body)["sprite"].is_string()) {
      continue;
    }
    sprites->AddAlias("weapon-" + std::to_string(w.property.id), (*body)["sprite"].get<std::string>());
  }
}

}  // namespace

void AddShopScreens(GameObject& ui, UIController& machine) {
  AddWeaponIcons();
  auto& shop = ui.AddComponent<ShopUI>();
  // The preview stickman's stage hangs off an object of its own in the world.
  shop.display = &ui.world().CreateObject("ShopDisplay").AddComponent<StickShopDisplayController>();
  machine.shopUI = &shop;
  machine.uiUpgradeCharacterParameter = &ui.AddComponent<UIUpgradeCharacterParameter>();
  machine.uiTalents = &ui.AddComponent<UITalents>();
  ui.AddComponent<UITalentLearnPopup>();
  ui.world().CreateObject("SpendSounds", &ui.transform()).AddComponent<SpendSounds>();
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) {
    host->Add(ui.AddComponent<ShopView>());
    host->Add(ui.AddComponent<UpgradeView>());
    host->Add(ui.AddComponent<TalentsView>());
  }
}

bool OpenShopScreen(std::string_view name) {
  UIController* machine = UIController::gInstance();
  if (!machine) return false;
  if (name == "shop") machine->SwitchState(GameUIState::Shop);
  else if (name == "upgrade") machine->SwitchState(GameUIState::UpgradeCharacter);
  else if (name == "talents") machine->SwitchState(GameUIState::Talents);
  else return false;
  return true;
}

}  // namespace rb::screens
