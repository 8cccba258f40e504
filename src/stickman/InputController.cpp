#include "stickman/InputController.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "fight/MatchContext.h"
#include "progression/GameManager.h"
#include "stickman/Bindings.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParticles.h"
#include "stickman/Locomotion.h"
#include "stickman/Steering.h"
#include "weapons/WeaponBase.h"

namespace rb {

namespace controls {
void DefineDefaultBindings() {
  if (Input* in = Services::Get().input) bindings::ApplySinglePlayer(*in, bindings::BindingProfile::Load());
}

std::string ForPlayer(std::string_view name, int player) {
  return "P" + std::to_string(player) + "." + std::string(name);
}
}  // namespace controls

void InputController::OnCreate() { HideController(false); }

void InputController::SetControl(CharacterInformation* stickman, const MatchContext* fightingIn) {
  match = fightingIn;
  info = stickman;
  if (!stickman) {
    aimHelper = nullptr;
    fighting = nullptr;
    step = nullptr;
    movement = nullptr;
    rotation = nullptr;
    return;
  }
  aimHelper = stickman->GetComponentInChildren<AimHelper>(true);
  fighting = stickman->GetComponent<CharacterFighting>();
  step = stickman->GetComponent<CharacterStep>();
  movement = stickman->GetComponent<CharacterMovement>();
  rotation = stickman->GetComponent<CharacterRotation>();
}

void InputController::ShowController() {
  leftDown = rightDown = false;
  canControl = true;
  Attack(false);
  groupShown = true;
  onControlsShown.Invoke(true);
}

void InputController::HideController(bool) {
  holdAttack = leftDown = rightDown = canControl = false;
  Attack(false);
  // The parts are the bound stickman's: once it is gone (its match removed) they are too.
  if (step && info.Get()) step->StopRunAnimation();
  groupShown = false;
  onControlsShown.Invoke(false);
}

void InputController::ReadControls() {
  Input* in = Services::Get().input;
  if (!in) return;
  // While the game stands still (the pause card, the connection-error screen) the controls
  // take nothing, and what was held lets go: no run or held trigger goes on afterwards.
  if (world().time().ClockHeld()) {
    if (!clockHeld_) {
      leftDown = rightDown = holdAttack = false;
      Attack(false);
    }
    clockHeld_ = true;
    return;
  }
  clockHeld_ = false;
  auto pressed = [&](const char* n) { return in->Pressed(in->Find(n)); };
  auto released = [&](const char* n) { return in->Released(in->Find(n)); };
  if (pressed(controls::kLeft)) LeftPress();
  if (pressed(controls::kRight)) RightPress();
  if (released(controls::kLeft)) LeftRelease();
  if (released(controls::kRight)) RightRelease();
  if (pressed(controls::kJump)) Jump();
  if (pressed(controls::kAttack)) OnHoldButtonAttack();
  if (released(controls::kAttack)) OnReleaseButtonAttack();
  if (pressed(controls::kThrow)) ThrowWeapon();
  for (int i = 0; i < 3; ++i) {
    if (!pressed(controls::kPowerUp[i])) continue;
    if (ButtonUsePowerUpUI* b = PowerUpButton(i)) b->Press(*this);
  }
}

void InputController::OnFrame() { ReadControls(); }

void InputController::OnPhysicsStep() {
  CharacterInformation* c = info.Get();
  if (!c || !c->isAlive || !canControl) return;
  if (aimHelper) steer::AimAtNearest(*c, *aimHelper, rotation, match);
  steer::Run(leftDown ? 1 : rightDown ? -1 : 0, step, movement);
}

void InputController::Attack(bool isPress) {
  CharacterInformation* c = info.Get();
  if (!c || !c->isAlive || !canControl || !fighting) return;
  fighting->Attack(isPress);
}

void InputController::Jump() {
  CharacterInformation* c = info.Get();
  if (!c || !c->isAlive || !canControl || !movement) return;
  steer::Jump(*c, *movement);
}

void InputController::ThrowWeapon() {
  if (fighting) fighting->DropWeapon();
}

bool InputController::UsePowerUp(int id) {
  CharacterInformation* c = info.Get();
  if (!c || !c->isAlive || !canControl) return false;
  if (id == 2) {
    if (worldFreezeCoro) StopRoutine(worldFreezeCoro);
    worldFreezeCoro = StartRoutine(WorldFreeze(5, info));
  } else if (id == 1) {
    c->Immortal(5);
  } else if (id == 0) {
    c->Heal();
  }
  onUsePowerUp.Invoke();
  return true;
}

Routine InputController::WorldFreeze(float duration, Ref<CharacterInformation> caster) {
  std::vector<Ref<CharacterInformation>> list;
  if (match) {
    CharacterInformation* player = match->Player();
    for (const Ref<CharacterInformation>& r : match->Fighters()) {
      if (r.Get() != player) list.push_back(r);
    }
  }
  if (list.empty()) co_return;
  for (auto& r : list) {
    CharacterInformation* e = r.Get();
    if (!e || !e->isAlive || e == caster.Get()) continue;
    if (e->characterParticles && e->mainRig) e->characterParticles->PlayFreezeEffect(e->mainRig->transform().position());
    e->Freeze(true);
  }
  co_await WaitSeconds(duration);
  for (auto& r : list) {
    CharacterInformation* e = r.Get();
    if (e && e != caster.Get()) e->Unfreeze();
  }
}

void InputController::Revive() {
  CharacterInformation* c = info.Get();
  if (!c) return;
  if (c->characterHealth) c->characterHealth->Respawn();
  c->Immortal(5);
  ShowController();
}

ButtonUsePowerUpUI* InputController::PowerUpButton(int index) {
  if (index < 0 || index >= static_cast<int>(powerUps_.size())) return nullptr;
  if (!powerUps_[index]) {
    GameManager* gm = GameManager::gInstance();
    if (!gm) return nullptr;
    powerUps_[index] = std::make_unique<ButtonUsePowerUpUI>(index);
    powerUps_[index]->Create(*gm);
  }
  return powerUps_[index].get();
}

bool InputController::IsPlayerAlive() const {
  CharacterInformation* c = info.Get();
  return c && c->isAlive;
}

std::string InputController::AmmoText() const {
  CharacterInformation* c = info.Get();
  if (!c || !fighting || !fighting->hasWeapon()) return "\u221E";
  return std::to_string(fighting->GetWeaponCurrentAmmo());
}

}  // namespace rb
