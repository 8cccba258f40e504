// The look of the arena's pieces, drawn in code at the size each layout gives them, in
// the colours of the arena's style. Sprites are in the piece's local units: x to the
// right, y up, centred on the piece unless said otherwise.
#pragma once

#include <memory>
#include <string_view>

#include "arena/ArenaStyle.h"
#include "engine/render/VectorSprite.h"

namespace rb::arena::art {

using SpritePtr = std::shared_ptr<VectorSprite>;

SpritePtr GroundBody(Vec2 size, const ArenaStyle& s, bool platform, int seed);
// The top strip, `width` wide, centred on its own middle.
SpritePtr LandStrip(float width, const ArenaStyle& s, bool platform);
constexpr float kLandHeight = 0.24f;
SpritePtr ConveyorBody(Vec2 size, const ArenaStyle& s);
// Frame `phase` (0..5) of the belt's moving chevrons, pointing along `dir` (+1 right).
SpritePtr ConveyorFrame(Vec2 size, const ArenaStyle& s, int phase, int dir);
SpritePtr Gear(float radius, const ArenaStyle& s);
SpritePtr SpringBase(float width, const ArenaStyle& s);
// Coil and pad, standing on its local origin.
SpritePtr SpringTop(float width, const ArenaStyle& s);
SpritePtr FallingPlatform(Vec2 size, const ArenaStyle& s);
SpritePtr Crate(Vec2 size, const ArenaStyle& s);
SpritePtr SawBlade(float radius, const ArenaStyle& s);
SpritePtr SawMount(float radius, const ArenaStyle& s);
SpritePtr Spikes(Vec2 size, const ArenaStyle& s);
SpritePtr ChainWeight(float radius, const ArenaStyle& s);
SpritePtr Hook(const ArenaStyle& s);
SpritePtr HotSurface(Vec2 size, const ArenaStyle& s);
// The turret fires along its local -y.
SpritePtr Turret(const ArenaStyle& s);
SpritePtr LaserSpot(const ArenaStyle& s);
// A decoration standing on its local origin: grass, flower, rock, bush, pine, cactus,
// lamp, crystal, pipe, mushroom. Unknown kinds draw a rock.
SpritePtr Decoration(std::string_view kind, const ArenaStyle& s, float scale, int seed);

}  // namespace rb::arena::art
