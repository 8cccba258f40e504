// Kicks for the camera that follows the fight: jumps, shots, punches and explosions ask
// for one here; the scene's shaking camera listens while it lives. With no such camera
// (tests, tools) a kick does nothing.
#pragma once

#include "core/Event.h"
#include "core/Math.h"

namespace rb::camera {

// The direction's length is the strength of the kick; its depth part is dropped.
void Shake(const Vec3& direction);

// Where the kicks go; the camera joins it when it takes over the scene and leaves when
// destroyed.
Event<const Vec3&>& ShakeRequests();

}  // namespace rb::camera
