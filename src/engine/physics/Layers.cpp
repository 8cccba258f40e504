/*
 * Keeps one process-wide table of layer names and collision masks and answers lookups on it. A
 * layer's number is also its bit position, so masks built from names can be tested directly
 * against a layer. Changes to the collision matrix raise a version number, which the physics world
 * compares with the one it last applied to decide whether filters need refreshing. Renaming a
 * layer leaves the version alone, because filters hold only numbers.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "core/Log.h"

namespace rb {

namespace {
struct LayerTable {
  std::array<std::string, layers::kCount> names;
  std::array<uint32_t, layers::kCount> masks;
  uint64_t version = 1;
  LayerTable() { Reset(); }
  void Reset() {
    names.fill("");
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    masks.fill(0xFFFFFFFFu);
    // Raised rather than set back to 1, so a reset also counts as a change.
    ++version;
  }
};
LayerTable& T() {
  static LayerTable t;
  return t;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& t = T();
  for (int i = 0; i < layers::kCount; ++i) {
    if (t.names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= layers::kCount) return {};
  return T().names[layer];
}

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
  uint32_t v = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l < 0) {
      log::Warn("Unknown collision layer '{}'", n);
      continue;
    }
    // "Water" and "UI" give (1 << 4) | (1 << 5), which is 0x30.
    v |= 1u << l;
  }
  return LayerMask(v);
}

namespace layers {

void SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kCount) return;
  T().names[layer] = std::string(name);
}

void SetCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
  auto& t = T();
  if (collide) {
    // Both rows are written so that the answer is the same whichever layer is asked first.
    t.masks[a] |= 1u << b;
    t.masks[b] |= 1u << a;
  } else {
    t.masks[a] &= ~(1u << b);
    t.masks[b] &= ~(1u << a);
  }
  ++t.version;
}

bool Collides(int a, int b) {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
  return (T().masks[a] >> b) & 1u;
}

uint32_t CollisionMask(int a) { return (a >= 0 && a < kCount) ? T().masks[a] : 0u; }
uint64_t Version() { return T().version; }
void ResetToDefaults() { T().Reset(); }

}  // namespace layers
}  // namespace rb
