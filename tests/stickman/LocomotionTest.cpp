// The authored stickman must stand still, run, stop, jump, get up after a blow or a fall,
// turn, push off a wall, ride a moving platform and land its punches: each in a small world
// of its own, measured through the real components.
#include <gtest/gtest.h>

#include "diagnostics/LocomotionProbe.h"
#include "engine/store/PersistentStore.h"
#include "stickman/StickmanTemplate.h"

using namespace rb;

TEST(Locomotion, TheAuthoredStickmanPassesEveryScenario) {
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  auto results = probe::RunLocomotion(StickmanDef::Default());
  ASSERT_GE(results.size(), 9u);
  for (const auto& r : results) EXPECT_TRUE(r.pass) << r.name << ": " << r.numbers.dump();
}
