// The moves the matches share between their fights: the slow motion of an ending, and the
// arenas and fighters sliding to their places.
#pragma once

#include <functional>
#include <span>

#include "core/Math.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace rb {

class CharacterInformation;
class Map;
class Transform;
class World;

namespace motion {

// Half speed, with physics steps of 1/120 s so the slow fall stays smooth.
void SlowMotion(World& w);
void NormalTime(World& w);
// Slides an object's local position to `to` over `seconds` of game time.
void TweenLocalPosition(World& w, Transform& t, const Vec3& to, float seconds);
// Where fighter `index` starts in an arena (its spawn point; the origin when it has none).
Vec3 SpawnPoint(const Map* map, int index);
// Between two fights: the arena `current` slides out and is destroyed, `next` builds the
// following one, which slides in, and the fighters slide to its spawn points (fighter i to
// point i), with the wooshes; it ends once they have arrived.
Routine SwapArena(World& w, Ref<Map>& current, std::function<Map*()> next,
                  std::span<const Ref<CharacterInformation>> fighters);

}  // namespace motion
}  // namespace rb
