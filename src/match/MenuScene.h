// The fight behind the main menu, in the game scene: an arena of the next style, four
// display stickmen and the controller that runs them while the menu shows.
#pragma once

namespace rb {
class GameObject;
class World;
}

namespace rb::menuscene {

// Adds the show (hidden until the menu shows) and its controller on `controllers`; the
// camera stops shaking while the show is on.
void AddMenuFight(World& world, GameObject& controllers);

}  // namespace rb::menuscene
