// What the match lends its screens: the rewards of the end screen, the scene's click guard
// for the weapon choice, leaving the match from the talent reminder, and how each of the
// match's screens is opened in a real match for a picture (--screen).
#pragma once

namespace rb {
class GameObject;
}

namespace rb::matchscreens {

// `ui` holds the screens (screens::AddMatchScreens has run on it).
void Wire(GameObject& ui);

// The statistics an end screen opened for a picture shows: a match at the profile's level,
// won with three kills, 600 damage and a headshot, or lost with one kill and 250 damage.
void SetPictureStatistics(bool won);

}  // namespace rb::matchscreens
