// One versus player's controls on their own stickman: the player's named controls
// ("P2.Jump", ... bound to their device alone, or pressed by their on-screen buttons or
// an autopilot) run, jump, attack and throw with it, and nothing else does. There are no
// power-ups in a versus.
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace rb {

class CharacterInformation;
class CharacterRotation;
class CharacterStep;
class MatchContext;

class PlayerInput : public Component {
 public:
  // Steers `stickman` with player `player`'s controls (1 to 4) in `match` (whom to aim at).
  void SetPlayer(int player, CharacterInformation* stickman, const MatchContext* match);
  // While false, the stickman does nothing the controls say (the countdown, a paused round).
  void SetCanControl(bool on);
  bool CanControl() const { return canControl_; }
  int player() const { return player_; }
  bool leftDown() const { return leftDown_; }
  bool rightDown() const { return rightDown_; }

 protected:
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  void Attack(bool press);
  CharacterInformation* me_ = nullptr;
  CharacterStep* step_ = nullptr;
  CharacterRotation* rotation_ = nullptr;
  const MatchContext* match_ = nullptr;
  int player_ = 0;
  ControlId left_, right_, jump_, attack_, throw_;
  bool canControl_ = false;
  bool leftDown_ = false, rightDown_ = false;
};

}  // namespace rb
