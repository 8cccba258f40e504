// The game scene's click guard for the screens that use it (the shop's items and buttons):
// each button passes at most once per 0.2 s of real time. It lives with the scene
// controller one layer up; without one (a screen on its own, in a test) the app's guard
// stands in with the same delay.
#pragma once

namespace rb::screens {

bool SceneCanClick(const void* button);

}  // namespace rb::screens
