// The 32 named collision layers and which pairs of layers collide.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rb {

// A set of layers as a bit mask (bit i = layer i).
struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t v) : value(v) {}
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  // Mask of the named layers; unknown names are ignored with a log line.
  static LayerMask FromNames(std::initializer_list<std::string_view> names);
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);
};

namespace layers {
constexpr int kCount = 32;
// Engine defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
// everything collides with everything. The game names its own layers at start-up.
void SetName(int layer, std::string_view name);
void SetCollision(int a, int b, bool collide);
bool Collides(int a, int b);
// Bit mask of the layers that layer `a` collides with.
uint32_t CollisionMask(int a);
// Bumped on every matrix change so the physics world can refresh its filters.
uint64_t Version();
void ResetToDefaults();
}  // namespace layers

}  // namespace rb
