// The game's collision layers and which of them touch.
#pragma once

namespace rb::gamelayers {

constexpr int kDefault = 0;
constexpr int kBorder = 3;
constexpr int kProjectile = 8;
constexpr int kDisplay1 = 9;   // the menu's display fighters use 9 to 12
constexpr int kPlayer1 = 13;   // the match's fighters use 13 to 16
constexpr int kCamera = 17;
constexpr int kDebris = 18;

// Names the layers and sets the collision matrix: a fighter's own parts (and the weapon it
// holds, which goes on its layer) never touch each other; the menu's fighters never touch
// the match's; the camera's body touches nothing.
void Setup();

}  // namespace rb::gamelayers
