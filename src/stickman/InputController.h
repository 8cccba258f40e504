// The bridge between the controls (on-screen buttons, keyboard, gamepad, the simulation's
// autopilot: they all press the same named controls) and the player's stickman.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/Event.h"
#include "engine/scene/Singleton.h"
#include "progression/PowerUpData.h"

namespace rb {

class AimHelper;
class CharacterFighting;
class CharacterInformation;
class CharacterMovement;
class CharacterRotation;
class CharacterStep;
class MatchContext;

// The names of the game's controls.
namespace controls {
inline constexpr const char* kLeft = "MoveLeft";
inline constexpr const char* kRight = "MoveRight";
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kAttack = "Attack";
inline constexpr const char* kThrow = "Throw";
inline constexpr const char* kPowerUp[3] = {"PowerUp1", "PowerUp2", "PowerUp3"};
// Defines the controls and binds the keyboard, mouse and gamepad to them.
void DefineDefaultBindings();
}  // namespace controls

class InputController : public Singleton<InputController>, public IPowerUpTarget {
 public:
  CharacterMovement* movement = nullptr;
  Ref<CharacterInformation> info;
  CharacterStep* step = nullptr;
  CharacterRotation* rotation = nullptr;
  AimHelper* aimHelper = nullptr;
  CharacterFighting* fighting = nullptr;
  bool holdAttack = false;
  RoutineHandle worldFreezeCoro;
  bool canControl = false;
  bool groupShown = false;
  // Off while the power-up buttons are kept off the screen (the tutorial, until their
  // step): no key spends a charge meanwhile.
  bool powerUpsShown = true;
  // The match the player fights in: whom to aim at, whom the freeze holds. Null for a
  // stickman on its own.
  const MatchContext* match = nullptr;
  bool leftDown = false, rightDown = false;
  Event<> onUsePowerUp;
  // Raised with true when the control group shows and false when it hides; the banner
  // advertisement follows it (the match links the two, see service::LinkBannerToControls).
  static inline Event<bool> onControlsShown;

  bool IsControlShowing() const { return groupShown; }
  void SetControl(CharacterInformation* stickman, const MatchContext* match);
  void ShowController();
  void HideController(bool selfHide);
  void LeftPress() { leftDown = true; rightDown = false; }
  void LeftRelease() { leftDown = false; }
  void RightPress() { rightDown = true; leftDown = false; }
  void RightRelease() { rightDown = false; }
  void Jump();
  void OnHoldButtonAttack() { holdAttack = true; Attack(true); }
  void OnReleaseButtonAttack() { holdAttack = false; Attack(false); }
  void SimpleCallAttack() { Attack(true); }
  void ThrowWeapon();
  bool UsePowerUp(int id);
  // The three power-up buttons' game logic (charges, "x" + count); every press of a
  // power-up control, on screen or from a key, goes through them. Null before the game's
  // data is loaded.
  ButtonUsePowerUpUI* PowerUpButton(int index);
  bool IsPlayerAlive() const override;
  bool IsControlShown() const override { return groupShown && powerUpsShown; }
  void PerformPowerUp(const PowerUpData& powerUp) override { UsePowerUp(powerUp.id); }
  void Revive();
  // The ammunition counter's text: "∞" unarmed, else the held weapon's ammunition.
  std::string AmmoText() const;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  void AimAtNearestTarget();
  void Attack(bool isPress);
  void ReadControls();
  Routine WorldFreeze(float duration, Ref<CharacterInformation> caster);
  std::array<std::unique_ptr<ButtonUsePowerUpUI>, 3> powerUps_;
  bool clockHeld_ = false;  // the game clock was held at the last frame
};

}  // namespace rb
