// The game scene: camera, controllers, the screens, the match driver and the fight
// behind the main menu (the menu and the match share the scene).
#pragma once

namespace rb {
class World;
}

namespace rb::matchscene {

// Fills the world with the game scene (the match driver waits for Play()).
void Build(World& world);
// The game scene opened on the menu: the day's gift first when the day has one left.
void BuildMenu(World& world);
// The game scene that starts a match at once.
void BuildQuickMode(World& world);

}  // namespace rb::matchscene
