// The quick-mode game scene: camera, controllers, screens and the match driver.
#pragma once

namespace rb {
class World;
}

namespace rb::matchscene {

// Fills the world with the game scene (the match driver waits for Play()).
void Build(World& world);

}  // namespace rb::matchscene
