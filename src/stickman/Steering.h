// What a stickman does the same way whoever steers it, the single player's controller or a
// versus player's: aim at the nearest opponent, run, and jump by the air jump's rules.
#pragma once

namespace rb {

class AimHelper;
class CharacterInformation;
class CharacterMovement;
class CharacterRotation;
class CharacterStep;
class MatchContext;

namespace steer {

// Aims at the nearest living fighter of the match other than `me`; with none (or no match),
// straight ahead the way it looks.
void AimAtNearest(CharacterInformation& me, AimHelper& aim, const CharacterRotation* rotation,
                  const MatchContext* match);
// Runs towards +z (the screen's left) for 1, towards -z for -1, and stops for 0.
void Run(int direction, CharacterStep* step, CharacterMovement* movement);
// Jumps when it may: on the ground, just off it, against a wall, or with the one air jump
// left. False when it may not.
bool Jump(CharacterInformation& c, CharacterMovement& movement);

}  // namespace steer
}  // namespace rb
