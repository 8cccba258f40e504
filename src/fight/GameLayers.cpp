/*
 * Rebuilds the layer table from the engine's defaults, then names the game's layers and switches
 * off the pairs that must not touch. The reset comes first because the rest only lists exceptions.
 */
#include "fight/GameLayers.h"

#include <string>

#include "engine/physics/Layers.h"

namespace rb::gamelayers {

void Setup() {
  layers::ResetToDefaults();
  layers::SetName(kBorder, "Border");
  layers::SetName(kProjectile, "Projectile");
  for (int i = 0; i < 4; ++i) {
    layers::SetName(kDisplay1 + i, "Display" + std::to_string(i + 1));
    layers::SetName(kPlayer1 + i, "Player" + std::to_string(i + 1));
  }
  layers::SetName(kCamera, "Camera");
  layers::SetName(kDebris, "Debris");
  for (int i = 0; i < 4; ++i) {
    layers::SetCollision(kPlayer1 + i, kPlayer1 + i, false);
    layers::SetCollision(kDisplay1 + i, kDisplay1 + i, false);
    for (int j = 0; j < 4; ++j) layers::SetCollision(kDisplay1 + i, kPlayer1 + j, false);
  }
  for (int l = 0; l < layers::kCount; ++l) {
    layers::SetCollision(kCamera, l, false);
    layers::SetCollision(kProjectile, l, false);
  }
  // Debris only lands on scenery.
  for (int l = 0; l < layers::kCount; ++l) {
    // kBorder and kDebris itself are switched off too, so pieces of debris pass through one
    // another.
    if (l != kDefault) layers::SetCollision(kDebris, l, false);
  }
}

}  // namespace rb::gamelayers
