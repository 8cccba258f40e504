// The "Tutorial" scene: the arena's camera, backgrounds and borders, the tutorial's own
// arena (content/maps/tutorial.json), the player's stickman, one first enemy and a final
// group of three, the first weapon and the weapons for the throwing step, the on-screen
// controls, the instruction panels and the completion pop-up.
#pragma once

#include <optional>
#include <string_view>

namespace rb {
class SceneManager;
class World;
}

namespace rb::arena {
struct MapLayout;
}

namespace rb::tutorialscene {

inline constexpr std::string_view kSceneName = "Tutorial";
inline constexpr std::string_view kMenuSceneName = "Menu";

// Fills the world with the tutorial; it starts on the first frame.
void Build(World& world);
// The tutorial's arena as authored; a plain field (logged) when the file is missing or
// broken, so the tutorial can always be played.
arena::MapLayout TutorialLayout();
// Loads the menu scene; false (logged) when the program has none.
bool LoadMenu(World& world);
// Registers the "Tutorial" scene and, when the program has no "Menu" scene yet, the game
// scene opened on its menu (the screen state Menu, the fight behind it) under that name,
// so the tutorial always has a menu to go on to.
void RegisterScenes(SceneManager& scenes);

}  // namespace rb::tutorialscene
