// A small particle system simulated in the play plane (world z, y) and drawn through a
// View2D. Each emitter has its own random generator, so effects never change the
// fight's random numbers. Particle storage is reserved up front: no allocation per frame.
// Drawing order is the emitter's internal order; sorting emitters is the caller's job.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/Math.h"
#include "core/Random.h"
#include "engine/render/ParticleSettings.h"

namespace rb {

class Canvas;
struct View2D;

struct Particle {
  Vec2 position;  // world (z, y)
  Vec2 velocity;  // world units/s along (z, y)
  float age = 0, lifetime = 1;  // s
  float size = 0.1f;            // world units at birth
  Color color;                  // at birth
};

class ParticleEmitter {
 public:
  explicit ParticleEmitter(ParticleSettings settings = {}, uint64_t seed = 1);

  // Keeps live particles (trimmed to the new maximum) and the emission clock.
  void SetSettings(ParticleSettings settings);
  const ParticleSettings& Settings() const { return settings_; }
  void Seed(uint64_t seed) { random_.Seed(seed); }

  // Starts emitting from the beginning of the first cycle (after the start delay).
  void Play();
  // Stops emitting; live particles live out their lives.
  void Stop();
  // Removes every particle at once (emission state is unchanged).
  void Clear() { particles_.clear(); }
  // Spawns `count` particles now, whether or not it is playing.
  void Emit(int count);

  bool IsEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }

  // World position and emission direction (only z and y matter).
  void SetPosition(const Vec3& world) { position_ = {world.z, world.y}; }
  void SetDirection(const Vec3& world);
  // Colour of particles born from now on (replaces the settings' start colours).
  void SetStartColor(Color c);

  // Advances by dt seconds: ages and moves particles, then emits what is due.
  void Update(float dt);
  void Draw(Canvas& canvas, const View2D& view) const;

  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> Particles() const { return particles_; }

 private:
  void Spawn(float preAge);

  ParticleSettings settings_;
  Random random_;
  std::vector<Particle> particles_;
  Vec2 position_;
  Vec2 direction_{0, 1};
  Color startColor_;
  bool colorOverride_ = false;
  bool emitting_ = false;
  float delayLeft_ = 0;
  float cycleTime_ = 0;
  float emitCarry_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace rb
