// The scenes of a start: the loading splash ("Loading", build index 0), then the game scene
// opened on the menu ("Menu") or straight on a match ("QuickMode"). The tutorial, when the
// build has it, registers its own scene "Tutorial".
#pragma once

namespace rb {
class SceneManager;
class World;
}  // namespace rb

namespace rb::loadingscene {

// The splash over an arena's sky and weather, the loading chain and the persistent
// LoadUIAsync for the loads after it.
void Build(World& world);

// Registers "Loading", "Menu" and "QuickMode", in that order.
void RegisterScenes(SceneManager& scenes);

}  // namespace rb::loadingscene
