/*
 * Simulates particles in a plane and draws them as coloured shapes. Update first ages, moves and
 * removes the live particles, then works out which births fall inside the step, so newborns are
 * not moved twice. Update and Emit both create particles through Spawn, which draws the random
 * values and enforces maxParticles. The code relies on settings that have passed Repair, since
 * Draw divides by the lifetime and Update walks whole cycles.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/render/View2D.h"

namespace rb {

ParticleEmitter::ParticleEmitter(ParticleSettings settings, uint64_t seed) : random_(seed) {
  SetSettings(std::move(settings));
}

// Repair comes first because the trim and the reservation use the corrected maximum. Spawn stops
// at that maximum, so the storage need not grow during play.
void ParticleEmitter::SetSettings(ParticleSettings settings) {
  settings_ = std::move(settings);
  settings_.Repair("emitter");
  if (static_cast<int>(particles_.size()) > settings_.maxParticles) particles_.resize(static_cast<size_t>(settings_.maxParticles));
  particles_.reserve(static_cast<size_t>(settings_.maxParticles));
}

void ParticleEmitter::Play() {
  emitting_ = true;
  delayLeft_ = settings_.startDelay;
  cycleTime_ = 0;
  emitCarry_ = 0;
}

void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::SetDirection(const Vec3& world) {
  const Vec2 d = Vec2{world.z, world.y}.Normalized();
  if (d.SqrLength() > 0) direction_ = d;
}

void ParticleEmitter::SetStartColor(Color c) {
  startColor_ = c;
  colorOverride_ = true;
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn(0);
}

// A full emitter returns before any draw, so a birth refused here does not advance the random
// generator.
void ParticleEmitter::Spawn(float preAge) {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  const ParticleSettings& s = settings_;
  Particle p;
  // Always the same draws in the same order, so a seed replays an effect exactly.
  p.lifetime = s.lifetime.Lerp(random_.Value());
  const float speed = s.speed.Lerp(random_.Value());
  p.size = s.size.Lerp(random_.Value());
  const float colorT = random_.Value();
  Vec2 dir, offset;
  switch (s.shape) {
    case EmitShape::Point: {
      const float a = random_.Range(0.0f, 2 * kPi);
      dir = {std::cos(a), std::sin(a)};
      break;
    }
    case EmitShape::Circle: {
      const float a = random_.Range(0.0f, 2 * kPi);
      dir = {std::cos(a), std::sin(a)};
      // The square root spreads births evenly over the area: a draw of 0.25 lands at half the
      // radius, which encloses a quarter of the disc.
      offset = dir * (s.radius * std::sqrt(random_.Value()));
      break;
    }
    case EmitShape::Cone: {
      const float a = random_.Range(-s.coneAngle, s.coneAngle) * kDeg2Rad;
      const float cs = std::cos(a), sn = std::sin(a);
      dir = {direction_.x * cs - direction_.y * sn, direction_.x * sn + direction_.y * cs};
      offset = direction_.Perp() * random_.Range(-s.radius, s.radius);
      break;
    }
  }
  p.velocity = dir * speed;
  p.color = colorOverride_ ? startColor_ : (s.randomStartColor ? Color::Lerp(s.startColor, s.startColor2, colorT) : s.startColor);
  // Particles born part-way through the update have already travelled for the rest of it.
  p.age = preAge;
  p.position = position_ + offset + p.velocity * preAge;
  if (p.age >= p.lifetime) return;
  particles_.push_back(p);
}

void ParticleEmitter::Update(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const ParticleSettings& s = settings_;
  // Dividing keeps the factor above 0 and at most 1, so drag cannot reverse a particle: drag 2
  // over 0.5 s halves the velocity.
  const float damp = 1.0f / (1.0f + s.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, which changes the drawing order. The index stays put so
      // that the moved particle is updated too.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= s.gravity * dt;
    p.velocity *= damp;
    p.position += p.velocity * dt;
    ++i;
  }

  if (!emitting_) return;
  float remaining = dt;
  if (delayLeft_ > 0) {
    const float d = std::min(delayLeft_, remaining);
    delayLeft_ -= d;
    remaining -= d;
    if (delayLeft_ > 0) return;
  }
  // Walk the cycles this step covers, so bursts fire once per cycle even on long frames.
  for (int cycles = 0; remaining > 0 && emitting_ && cycles < 1000; ++cycles) {
    const float step = std::min(remaining, s.duration - cycleTime_);
    const float t0 = cycleTime_, t1 = cycleTime_ + step;
    const bool cycleEnds = t1 >= s.duration;
    const float stepEnd = dt - remaining + step;  // this step's end, from the update's start
    for (const ParticleBurst& b : s.bursts) {
      // A burst on the border of two steps belongs to the later one. Only the step that closes a
      // cycle includes its end, or a burst timed exactly at duration would be lost.
      if (b.time >= t0 && (b.time < t1 || (cycleEnds && b.time <= s.duration))) {
        // The age counts to the end of the whole update. With duration 1, cycle time 0.95 and dt
        // 0.1, a burst at 0.97 gets 0.03 from this step plus the 0.05 that follows it.
        const float preAge = std::max(0.0f, t1 - b.time) + (dt - stepEnd);
        for (int k = 0; k < b.count; ++k) Spawn(preAge);
      }
    }
    emitCarry_ += s.rateOverTime * step;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
      // Births sit in the middle of n equal slices. Rate 10 over a step of 0.25 with no carry owes
      // 2.5: two are born 0.0625 and 0.1875 into the step, and 0.5 is carried over.
      const float born = t0 + step * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
      Spawn(t1 - born + (dt - stepEnd));
    }
    remaining -= step;
    cycleTime_ = t1;
    if (cycleEnds) {
      cycleTime_ = 0;
      if (!s.looping) emitting_ = false;
    }
  }
}

void ParticleEmitter::Draw(Canvas& canvas, const View2D& view) const {
  const ParticleSettings& s = settings_;
  const float ppu = view.PixelsPerUnit();
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    const Color f = s.ColorAt(t);
    const Color c{p.color.r * f.r, p.color.g * f.g, p.color.b * f.b, p.color.a * f.a};
    const float px = p.size * s.SizeAt(t) * ppu;
    if (c.a <= 0 || !(px > 0)) continue;
    const Vec2 at = view.WorldToScreen({0, p.position.y, p.position.x});
    switch (s.renderMode) {
      case ParticleRenderMode::Disc:
        canvas.FillCircle(at, px * 0.5f, c);
        break;
      case ParticleRenderMode::Square:
        canvas.FillRect({at.x - px * 0.5f, at.y - px * 0.5f, px, px}, c);
        break;
      case ParticleRenderMode::Ring: {
        const float w = std::max(1.0f, s.ringWidth * px * 0.5f);
        canvas.Ring(at, px * 0.5f - w * 0.5f, w, c);
        break;
      }
      case ParticleRenderMode::Streak: {
        const Vec2 v = view.WorldToScreenVector({0, p.velocity.y, p.velocity.x});
        canvas.Line(at - v * s.streakLength, at, px, c);
        break;
      }
    }
  }
}

}  // namespace rb
