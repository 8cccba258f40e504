// The menu scene: the fight behind the main menu (an arena, four display stickmen and the
// controller that runs them) under the arena's camera, backgrounds and weather.
#pragma once

namespace rb {
class World;
}

namespace rb::menuscene {

// Fills the world with the menu scene; the show starts when the menu shows.
void Build(World& world);

}  // namespace rb::menuscene
