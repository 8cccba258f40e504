/*
 * Runs particle emitters with hand-picked settings and checks how many particles live, how they
 * move and where they are drawn. Settings come from the Bursts helper or from JSON; Play starts an
 * emitter and Update moves its time on, either directly or in small steps through Simulate. Fixed
 * ranges and long lifetimes make the counts exact, so a changed count points at emission or
 * expiry. One test also guards the shared random generator.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/View2D.h"

namespace rb {
namespace {

// Equal lifetime bounds leave no randomness in when particles die. The default of 5 s outlasts the
// runs that count bursts, and the cap of 1000 is out of their way unless a test lowers it.
ParticleSettings Bursts(std::vector<ParticleBurst> bursts, float lifetime = 5) {
  ParticleSettings s;
  s.duration = 1;
  s.rateOverTime = 0;
  s.bursts = std::move(bursts);
  s.lifetime = {lifetime, lifetime};
  s.maxParticles = 1000;
  return s;
}

void Simulate(ParticleEmitter& e, float seconds, float dt = 1.0f / 60.0f) {
  // The small slack absorbs float error in the summed time. Without it, 0.5 s in steps of 0.05
  // could run an eleventh step.
  for (float t = 0; t < seconds - 1e-4f; t += dt) e.Update(dt);
}

TEST(ParticleEmitter, BurstsFireOnTimeAndOncePerCycle) {
  ParticleEmitter e(Bursts({{0, 30}, {0.5f, 10}}));
  e.Play();
  e.Update(0.01f);
  EXPECT_EQ(e.ParticleCount(), 30);
  // The clock is now at about 0.41 s, short of the second burst at 0.5. The next run takes it to
  // about 0.61, past it.
  Simulate(e, 0.4f);
  EXPECT_EQ(e.ParticleCount(), 30);
  Simulate(e, 0.2f);
  EXPECT_EQ(e.ParticleCount(), 40);
  Simulate(e, 1.0f);
  EXPECT_EQ(e.ParticleCount(), 40);  // not looping: one cycle only
  EXPECT_FALSE(e.IsEmitting());

  ParticleSettings looping = Bursts({{0, 5}});
  looping.looping = true;
  ParticleEmitter l(looping);
  l.Play();
  // In 2.5 s with a duration of 1, cycles start at 0, 1 and 2, so the burst of 5 fires three
  // times.
  l.Update(2.5f);  // one long frame still fires every cycle it covers
  EXPECT_EQ(l.ParticleCount(), 15);

  ParticleSettings capped = Bursts({{0, 500}});
  capped.maxParticles = 100;
  ParticleEmitter c(capped);
  c.Play();
  c.Update(0.1f);
  EXPECT_EQ(c.ParticleCount(), 100);
}

TEST(ParticleEmitter, RateAndStartDelay) {
  ParticleSettings s = Bursts({});
  s.rateOverTime = 50;
  s.startDelay = 0.5f;
  s.duration = 1;
  ParticleEmitter e(s);
  e.Play();
  Simulate(e, 0.5f, 0.05f);
  EXPECT_EQ(e.ParticleCount(), 0);
  Simulate(e, 1.0f, 0.05f);
  // One second of emission after the delay, at 50 per second, gives 50. One either way is allowed
  // for rounding at the step borders.
  EXPECT_NEAR(e.ParticleCount(), 50, 1);
}

TEST(ParticleEmitter, ParticlesExpireAndStopLetsThemFinish) {
  ParticleEmitter once(Bursts({{0, 20}}, 0.3f));
  once.Play();
  Simulate(once, 0.25f);
  EXPECT_EQ(once.ParticleCount(), 20);
  Simulate(once, 0.1f);
  EXPECT_EQ(once.ParticleCount(), 0);
  Simulate(once, 1.0f);
  EXPECT_FALSE(once.IsAlive());

  ParticleSettings s = Bursts({}, 0.5f);
  s.rateOverTime = 100;
  s.looping = true;
  ParticleEmitter e(s);
  e.Play();
  Simulate(e, 1.0f);
  // At 100 per second and 0.5 s of life, about 50 particles are alive in the steady state.
  const int before = e.ParticleCount();
  ASSERT_GT(before, 30);
  e.Stop();
  EXPECT_FALSE(e.IsEmitting());
  // After Stop the oldest particles expire without being replaced, so the count falls but not to
  // zero. The 0.6 s run in total exceeds the 0.5 s lifetime, so none remain at the end.
  e.Update(0.1f);
  EXPECT_TRUE(e.IsAlive());
  EXPECT_GT(e.ParticleCount(), 0);
  EXPECT_LT(e.ParticleCount(), before);
  Simulate(e, 0.5f);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsAlive());
}

TEST(ParticleEmitter, SameSeedSameEffectAndTheSharedGeneratorIsUntouched) {
  ParticleSettings s = Bursts({{0, 20}, {0.3f, 20}});
  s.rateOverTime = 30;
  s.speed = {1, 4};
  s.size = {0.1f, 0.3f};
  s.shape = EmitShape::Cone;
  s.radius = 0.2f;
  s.randomStartColor = true;
  s.startColor2 = Color(1, 0, 0, 1);
  // This copies the generator's state. Equal next numbers from this copy and a later one show that
  // the emitters drew nothing from the shared generator.
  const Random before = Random::Global();
  auto run = [&](uint64_t seed) {
    ParticleEmitter e(s, seed);
    e.SetPosition({0, 1, 2});
    e.Play();
    Simulate(e, 0.8f);
    return std::vector<Particle>(e.Particles().begin(), e.Particles().end());
  };
  const auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  bool differs = a.size() != c.size();
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].color, b[i].color);
    if (i < c.size()) differs = differs || !(a[i].position == c[i].position);
  }
  EXPECT_TRUE(differs);
  Random after = Random::Global();
  Random expected = before;
  EXPECT_EQ(after.NextU32(), expected.NextU32());
}

TEST(ParticleEmitter, GravityPullsDownAndConesAimAlongTheDirection) {
  ParticleSettings s = Bursts({{0, 50}});
  s.shape = EmitShape::Cone;
  s.coneAngle = 10;
  s.speed = {5, 5};
  ParticleEmitter e(s);
  e.SetPosition({0, 0, 0});
  e.SetDirection({0, 0, -1});  // towards screen right
  e.Play();
  e.Update(0.1f);
  for (const Particle& p : e.Particles()) {
    EXPECT_LT(p.velocity.x, -4.9f);  // (z, y): along -z
    // With a 10 degree cone and speed 5, the sideways part is at most 5 * sin(10), about 0.87, and
    // the forward part at least 5 * cos(10), about 4.92. Both limits sit just outside that.
    EXPECT_LT(std::abs(p.velocity.y), 5 * std::sin(10.5f * kDeg2Rad));
  }
  ParticleSettings g = Bursts({{0, 1}});
  g.speed = {0, 0};
  g.gravity = 10;
  ParticleEmitter f(g);
  f.Play();
  Simulate(f, 1.0f, 0.1f);
  ASSERT_EQ(f.ParticleCount(), 1);
  EXPECT_NEAR(f.Particles()[0].velocity.y, -9.0f, 0.01f);  // nine steps after the first
  // Nine steps with speeds rising by 1 fall 4.5 units if velocity is updated before position, or
  // 3.6 if after. The limit accepts both.
  EXPECT_LT(f.Particles()[0].position.y, -3.0f);
}

TEST(ParticleSettings, ReadsJsonAndKeepsDefaultsForBadValues) {
  log::Capture capture;
  // The input mixes accepted forms, such as bursts as arrays and as objects, with three bad
  // values: a word in size, a negative drag and an unknown renderMode. Each of the three must be
  // logged by key and must not stop the rest from loading.
  const auto j = nlohmann::json::parse(R"({
    "duration": 2, "looping": true, "rate": 40, "bursts": [[0, 12], {"time": 0.5, "count": 3}],
    "lifetime": [0.2, 0.6], "speed": 3, "size": [0.05, "big"],
    "startColor": ["#FF0000", "#0000FF"], "colorOverLife": [[1, "#FFFFFF00"], [0, "#FFFFFF"]],
    "sizeOverLife": {"linear": [[0, 1], [1, 0]]}, "gravity": 9.8, "drag": -2,
    "shape": {"type": "cone", "angle": 30, "radius": 0.1}, "maxParticles": 64, "renderMode": "sparkle"
  })");
  const ParticleSettings s = ParticleSettings::FromJson(j, "spark.json");
  EXPECT_EQ(s.duration, 2);
  EXPECT_TRUE(s.looping);
  EXPECT_EQ(s.rateOverTime, 40);
  ASSERT_EQ(s.bursts.size(), 2u);
  EXPECT_EQ(s.bursts[1].count, 3);
  EXPECT_EQ(s.lifetime.max, 0.6f);
  EXPECT_EQ(s.speed.min, 3);
  EXPECT_EQ(s.size.min, ParticleSettings{}.size.min);  // bad range: default kept
  EXPECT_TRUE(s.randomStartColor);
  EXPECT_EQ(s.ColorAt(0).a, 1.0f);  // stops sorted by time
  EXPECT_EQ(s.ColorAt(1).a, 0.0f);
  EXPECT_NEAR(s.SizeAt(0.5f), 0.5f, 1e-4f);
  EXPECT_EQ(s.drag, 0.0f);  // repaired into range
  EXPECT_EQ(s.shape, EmitShape::Cone);
  EXPECT_EQ(s.coneAngle, 30);
  EXPECT_EQ(s.maxParticles, 64);
  EXPECT_EQ(s.renderMode, ParticleRenderMode::Disc);
  for (const char* key : {"\"size\"", "drag", "\"renderMode\""}) EXPECT_TRUE(capture.Contains(key)) << key;
  EXPECT_TRUE(capture.Contains("spark.json"));
}

TEST(ParticleEmitter, DrawsWhereTheViewPutsIt) {
  ParticleSettings s = Bursts({{0, 1}});
  s.speed = {0, 0};
  s.size = {1, 1};
  s.startColor = Color(0, 1, 0, 1);
  ParticleEmitter e(s);
  e.SetPosition({0, 1, -2});  // two units towards screen right, one up
  e.Play();
  e.Update(0.01f);
  auto dev = test::MakeHeadless(200, 120);
  const View2D view({0, 0}, 3, 200, 120);  // 20 px per unit
  dev->BeginFrame(Color::Black());
  e.Draw(dev->GetCanvas(), view);
  dev->EndFrame();
  const Image img = test::Frame(*dev);
  // Two units right and one up from the centre (100, 60) is (100 + 40, 60 - 20). The black sample
  // at (60, 40) is the mirror position, which would be green if z were flipped.
  EXPECT_TRUE(test::NearColor(img.At(140, 40), Color(0, 1, 0)));
  EXPECT_TRUE(test::NearColor(img.At(60, 40), Color::Black()));
}

}  // namespace
}  // namespace rb
