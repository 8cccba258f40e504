// The physics floor: four 13-body jointed chains (a stickman's worth of parts each) on a
// ground box, stepped at 1/60 s with no game logic. Later benchmarks of the whole game
// compare against this.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

using namespace rb;

namespace {

std::unique_ptr<World> MakeChains() {
  auto w = std::make_unique<World>();
  GameObject& g = w->CreateObject("ground");
  g.transform().SetPosition({0, -0.5f, 0});
  g.AddComponent<BoxCollider>().size = {4, 1, 40};
  for (int c = 0; c < 4; ++c) {
    Rigidbody* prev = nullptr;
    for (int i = 0; i < 13; ++i) {
      GameObject& part = w->CreateObject("part");
      part.transform().SetPositionAndRotation({0, 0.2f + i * 0.02f, -6.0f + c * 4.0f + i * 0.3f},
                                              Quat::Euler(0, 90, 0));
      auto& cap = part.AddComponent<CapsuleCollider>();
      cap.radius = 0.08f;
      cap.height = 0.34f;
      cap.direction = 0;
      auto& rb = part.AddComponent<Rigidbody>();
      rb.mass = 1 + (i % 3);
      rb.constraints = kFreezePositionX | kFreezeRotationY | kFreezeRotationZ;
      if (prev) {
        auto& j = part.AddComponent<CharacterJoint>();
        j.connectedBody = prev;
        j.anchor = {-0.15f, 0, 0};
        j.axis = {0, 0, 1};
        j.lowTwistLimit.limit = -60;
        j.highTwistLimit.limit = 60;
      }
      prev = &rb;
    }
  }
  // Let the chains settle into resting contact first.
  for (int i = 0; i < 120; ++i) w->Step(1.0f / 60.0f);
  return w;
}

void BM_PhysicsBaseline(benchmark::State& state) {
  auto w = MakeChains();
  for (auto _ : state) {
    w->Step(1.0f / 60.0f);
  }
  state.counters["bodies"] = w->physics().bodyCount();
  state.counters["contacts"] = w->physics().contactPairCount();
}
BENCHMARK(BM_PhysicsBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
