/*
 * Turns named controls into commands for one bound stickman. OnFrame polls presses and releases,
 * which either act at once or set the direction flags; OnPhysicsStep then aims and turns those
 * flags into running. SetControl has to bind a stickman and ShowController has to set canControl
 * before running, jumping, attacking or power-ups take effect. The part pointers are looked up
 * once in SetControl, while info is the reference that tells whether their owner still exists.
 */
#include "stickman/InputController.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "fight/MatchContext.h"
#include "progression/GameManager.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParticles.h"
#include "stickman/Locomotion.h"
#include "weapons/WeaponBase.h"

namespace rb {

namespace controls {
void DefineDefaultBindings() {
  Input* in = Services::Get().input;
  if (!in) return;
  ControlId left = in->DefineControl(kLeft), right = in->DefineControl(kRight), jump = in->DefineControl(kJump),
            attack = in->DefineControl(kAttack), thr = in->DefineControl(kThrow);
  in->BindKey(left, Key::A);
  in->BindKey(left, Key::Left);
  in->BindKey(right, Key::D);
  in->BindKey(right, Key::Right);
  in->BindKey(jump, Key::W);
  in->BindKey(jump, Key::Up);
  in->BindKey(jump, Key::Space);
  in->BindKey(attack, Key::J);
  in->BindKey(thr, Key::K);
  // One stick axis serves two controls: the sign picks the negative half for left and the positive
  // half for right.
  in->BindGamepadAxis(left, PadAxis::LeftX, -1);
  in->BindGamepadAxis(right, PadAxis::LeftX, +1);
  in->BindGamepadButton(left, PadButton::DpadLeft);
  in->BindGamepadButton(right, PadButton::DpadRight);
  in->BindGamepadButton(jump, PadButton::A);
  in->BindGamepadButton(attack, PadButton::X);
  in->BindGamepadAxis(attack, PadAxis::RightTrigger, +1);
  in->BindGamepadButton(thr, PadButton::B);
  const Key keys[3] = {Key::Digit1, Key::Digit2, Key::Digit3};
  const PadButton pads[3] = {PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Y};
  for (int i = 0; i < 3; ++i) {
    ControlId p = in->DefineControl(kPowerUp[i]);
    in->BindKey(p, keys[i]);
    in->BindGamepadButton(p, pads[i]);
  }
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
  // Clearing the flags keeps an earlier direction from starting a run by itself. canControl has to
  // be set before Attack(false), which otherwise returns early and never passes the release on to
  // the fighter.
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
    // Only the first held frame lets go; later ones just return, so the release is sent once per
    // pause.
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
  // Presses come before releases, so a tap that begins and ends within one frame leaves its flag
  // off. The last direction pressed wins: pressing right while left is held clears leftDown, and
  // releasing right then stops the run rather than resuming left.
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
  AimAtNearestTarget();
  if (leftDown) {
    if (step) step->PlayRunAnimation();
    // Left is +z in this world, so it is the positive direction; Move takes a negative one as
    // looking right.
    if (movement) movement->Move(1);
  } else if (rightDown) {
    if (step) step->PlayRunAnimation();
    if (movement) movement->Move(-1);
  } else if (step) {
    step->StopRunAnimation();
  }
}

void InputController::AimAtNearestTarget() {
  CharacterInformation* me = info.Get();
  if (!me || !aimHelper) return;
  CharacterInformation* best = nullptr;
  // Also the aiming range: a fighter 1000 units away or more is never picked. On equal distances
  // the earlier one in Fighters() stays.
  float bestDist = 1000;
  if (match) {
    Vec3 mine = me->GetPlayerPosition();
    for (auto& r : match->Fighters()) {
      CharacterInformation* c = r.Get();
      if (!c || c == me || !c->isAlive || !c->gameObject().activeInHierarchy()) continue;
      float d = Vec3::Distance(mine, c->GetPlayerPosition());
      if (d < bestDist) {
        bestDist = d;
        best = c;
      }
    }
  }
  if (best) {
    aimHelper->TargetAim(best->GetPlayerPosition());
  } else if (aimHelper->aimPosition) {
    // With nobody to aim at, the aim goes 10 units straight ahead of aimPosition, which is -z when
    // looking right.
    bool right = rotation && rotation->lookingRight;
    aimHelper->TargetAim(aimHelper->aimPosition->position() + Vec3(0, 0, right ? -10.0f : 10.0f));
  }
}

void InputController::Attack(bool isPress) {
  CharacterInformation* c = info.Get();
  if (!c || !c->isAlive || !canControl || !fighting) return;
  fighting->Attack(isPress);
}

void InputController::Jump() {
  CharacterInformation* c = info.Get();
  if (!c || !c->isAlive || !canControl || !movement) return;
  // The more recent contact decides the kind of jump. Ground 0.1 s ago and wall 0.3 s ago clears
  // the normal, so the jump goes straight up instead of off the wall.
  if (c->sinceGrounded < c->sinceWall) c->wallNormal = Vec3();
  int tick = 1;
  // A jump from the ground, within 0.2 s of leaving it, or off a wall stores one spare air jump.
  // Otherwise the press spends one: after a ground jump jumpTick is 1, the next press in the air
  // makes it 0, and a third is refused.
  if (!c->isGrounded && !(c->sinceGrounded < 0.2f) && c->wallNormal.SqrLength() < 1e-10f) {
    if (c->jumpTick <= 0) return;
    tick = c->jumpTick - 1;
  }
  c->sinceJumped = 0;
  // Moves the timer past the 0.2 s grace, so a quick second press in the air costs the spare jump.
  // wallNormal is left alone here because movement->Jump still reads it for the push and then
  // clears it.
  c->sinceGrounded = 1;
  c->sinceWall = 1;
  c->jumpTick = tick;
  movement->Jump(false, false);
}

void InputController::ThrowWeapon() {
  if (fighting) fighting->DropWeapon();
}

bool InputController::UsePowerUp(int id) {
  CharacterInformation* c = info.Get();
  if (!c || !c->isAlive || !canControl) return false;
  if (id == 2) {
    // A second freeze replaces the running one, whose end would otherwise release everyone early:
    // cast at 0 s and again at 3 s, the freeze lasts until 8 s, not 5 s.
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
  // The fighters are copied up front and caster is taken by value, because this routine outlives
  // the call and match may be rebound during the wait.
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
    // Each reference is looked up again, since a fighter may have gone during the wait. isAlive is
    // not asked here, so one that died while frozen is released too.
    if (e && e != caster.Get()) e->Unfreeze();
  }
}

void InputController::Revive() {
  CharacterInformation* c = info.Get();
  if (!c) return;
  if (c->characterHealth) c->characterHealth->Respawn();
  c->Immortal(5);
  // Follows Respawn because the Attack(false) inside it only reaches a living stickman.
  ShowController();
}

ButtonUsePowerUpUI* InputController::PowerUpButton(int index) {
  if (index < 0 || index >= static_cast<int>(powerUps_.size())) return nullptr;
  if (!powerUps_[index]) {
    GameManager* gm = GameManager::gInstance();
    // Nothing is stored on this path, so a later call tries again once the manager exists.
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
