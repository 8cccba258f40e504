// The collision layers the weapons use and the layers their projectiles, blasts and beams
// reach: scenery, borders, and every fighter of the match and of the menu's fight.
#pragma once

#include "engine/physics/Layers.h"
#include "fight/GameLayers.h"

namespace rb::weaponlayers {

// Projectiles that only test their path sit on a layer that touches nothing.
constexpr int kProjectile = gamelayers::kProjectile;
constexpr int kFree = gamelayers::kDefault;  // weapons and crates lying about

constexpr uint32_t Bit(int layer) { return 1u << layer; }
constexpr uint32_t kFighters = 0xFu << gamelayers::kPlayer1 | 0xFu << gamelayers::kDisplay1;

// What a projectile, a blast or a beam can hit.
constexpr LayerMask kHitMask{Bit(gamelayers::kDefault) | Bit(gamelayers::kBorder) | kFighters};
// What a laser pointer stops at (the same).
constexpr LayerMask kPointerMask = kHitMask;

}  // namespace rb::weaponlayers
