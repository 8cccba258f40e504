// What the match asks of the mission system.
#pragma once

namespace rb::missions {

// Loads the missions (and rolls the day over) once the game scene starts.
void Load();
// Draws this match's in-game missions.
void RandomInGameMission();

}  // namespace rb::missions
