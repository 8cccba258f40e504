// The bridge between the controls (on-screen buttons, keyboard, gamepad, the simulation's
// autopilot: they all press the same named controls) and the player's stickman.
#pragma once

#include "core/Event.h"
#include "core/Singleton.h"

namespace rb {

class AimHelper;
class CharacterFighting;
class CharacterInformation;
class CharacterMovement;
class CharacterRotation;
class CharacterStep;
class QuickModeController;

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

class InputController : public Singleton<InputController> {
 public:
  CharacterMovement* movement = nullptr;
  Ref<CharacterInformation> info;
  CharacterStep* step = nullptr;
  CharacterRotation* rotation = nullptr;
  AimHelper* aimHelper = nullptr;
  CharacterFighting* fighting = nullptr;
  bool holdAttack = false;
  RoutineHandle worldFreezeCoro;
  void* tutorial = nullptr;
  bool canControl = false;
  bool groupShown = false;
  QuickModeController* _quickModeController = nullptr;
  void* _tutorialController = nullptr;
  bool leftDown = false, rightDown = false;
  Event<> onUsePowerUp;

  bool IsControlShowing() const { return groupShown; }
  void SetControl(CharacterInformation* stickman, QuickModeController* quickMode, void* tutorialController,
                  void* videoAdsMode2);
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
};

}  // namespace rb
