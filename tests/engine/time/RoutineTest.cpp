/*
 * Runs coroutines on a component in a World stepped by hand and checks which clock each kind of
 * wait follows: game time, real time, the wall clock or physics steps. A test starts routines on
 * the fixture's Waiter, steps some frames and then reads the times and counts they left in its
 * fields. World time moves only through Step, while the wall clock is a fake one advanced
 * separately. Further tests cover holds on the clock, how routines end with their handle or owner,
 * nested routines, and tweens run by the same world.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceClock.h"
#include "engine/scene/World.h"

using namespace rb;

namespace {

struct Waiter : Component {
  // -1 means the wait has not ended. All three times are taken from realtimeSinceStartup, whatever
  // clock the wait used, so they can be compared on one scale.
  double scaledDoneAt = -1, realDoneAt = -1, wallDoneAt = -1;
  int steps = 0;
  bool nestedDone = false;
  bool finished = false;
  Routine Scaled(float s) {
    co_await WaitSeconds(s);
    scaledDoneAt = world().time().realtimeSinceStartup();
  }
  Routine Real(float s) {
    co_await WaitRealSeconds(s);
    realDoneAt = world().time().realtimeSinceStartup();
  }
  Routine Wall(float s) {
    co_await WaitWallSeconds(s);
    wallDoneAt = world().time().realtimeSinceStartup();
  }
  Routine Inner() {
    co_await NextFrame();
    co_await NextFrame();
    nestedDone = true;
  }
  Routine Outer() {
    co_await Inner();
    // Copies the flag instead of setting true, so finished stays false if Outer goes on before
    // Inner has reached its end.
    finished = nestedDone;
  }
  // Tests that count steps pass an n well above what the run can reach, so the count is limited by
  // the clock and not by the loop.
  Routine CountSteps(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextPhysicsStep();
      ++steps;
    }
  }
};

struct Fixture : ::testing::Test {
  World world;
  // Must stay below world, since members are initialised in order and this one uses it.
  Waiter& w = world.CreateObject("w").AddComponent<Waiter>();
  void Run(float seconds, float frame = 1.0f / 60.0f) {
    // Adds a half to round to the nearest frame: 0.1 s at 1/60 is 6 frames, and plain truncation
    // could make it 5.
    int n = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < n; ++i) world.Step(frame);
  }
};

}  // namespace

TEST_F(Fixture, ScaledWaitsStretchAndRealWaitsDoNot) {
  world.time().SetTimeScale(0.5f);
  w.StartRoutine(w.Scaled(1.0f));
  w.StartRoutine(w.Real(1.0f));
  Run(2.5f);
  // The tolerance of 0.02 s is a little more than one frame of 1/60 s, as a wait can end only on a
  // frame.
  EXPECT_NEAR(w.realDoneAt, 1.0, 0.02);
  EXPECT_NEAR(w.scaledDoneAt, 2.0, 0.02);  // one game second at half speed
}

TEST_F(Fixture, TimeScaleZeroHoldsScaledWaitsAndPhysics) {
  world.time().SetTimeScale(0);
  w.StartRoutine(w.Scaled(0.1f));
  w.StartRoutine(w.Real(0.1f));
  w.StartRoutine(w.CountSteps(100));
  Run(1.0f);
  EXPECT_LT(w.scaledDoneAt, 0);
  EXPECT_NEAR(w.realDoneAt, 0.1, 0.02);
  EXPECT_EQ(w.steps, 0);
  EXPECT_EQ(world.time().physicsStepCount(), 0u);
}

TEST_F(Fixture, HoldsStopTheClockUntilTheLastLetsGoAndKeepTheScaleSetMeanwhile) {
  // Only the addresses matter: each tells one holder from the other.
  int pause = 0, lostConnection = 0;
  world.time().SetTimeScale(0.5f);  // a wave's end in slow motion
  world.time().HoldClock(&pause);
  world.time().HoldClock(&pause);  // twice is one hold
  w.StartRoutine(w.CountSteps(1000));
  Run(0.5f);
  EXPECT_EQ(world.time().timeScale(), 0);
  EXPECT_EQ(w.steps, 0);
  world.time().HoldClock(&lostConnection);
  // While held, timeScale reads 0, but the value set here is remembered and applies once the last
  // hold is gone.
  world.time().SetTimeScale(1);  // the slow motion ends behind the pause card
  world.time().ReleaseClock(&pause);
  Run(0.5f);
  EXPECT_EQ(w.steps, 0) << "the other holder still stops the game";
  world.time().ReleaseClock(&pause);  // not held any more: nothing
  world.time().ReleaseClock(&lostConnection);
  EXPECT_FALSE(world.time().ClockHeld());
  EXPECT_EQ(world.time().timeScale(), 1) << "the scale set while held comes back";
  Run(0.5f);
  // Half a second at scale 1 gives 30 steps, so the default physics step is 1/60 s.
  EXPECT_EQ(w.steps, 30);
}

TEST_F(Fixture, WallWaitsFollowTheDeviceClockNotTheFrames) {
  // Frames of 1/60 s run ten times faster than the wall clock (a headless run), and while
  // minimised the frames carry no time at all; the wall wait minds neither.
  device::FakeClock clock(DateTime::Civil(2024, 1, 1, 0, 0, 0));
  w.StartRoutine(w.Wall(1.0f));
  w.StartRoutine(w.Real(1.0f));
  // 300 frames add up to 5 s of world time but only 0.5 s on the wall clock, so the real wait ends
  // and the wall wait does not.
  for (int i = 0; i < 300; ++i) {
    clock.Advance(1.0 / 600);
    world.Step(1.0f / 60.0f);
  }
  EXPECT_NEAR(w.realDoneAt, 1.0, 0.02);
  EXPECT_LT(w.wallDoneAt, 0);  // half a second on the wall
  // Ten more advances of 0.05 s bring the wall clock to 1 s. The limit of 100 keeps a wait that
  // never ends from hanging the test.
  for (int i = 0; i < 100 && w.wallDoneAt < 0; ++i) {
    clock.Advance(0.05);
    world.Step(0);
  }
  EXPECT_NEAR(clock.realTime(), 1.0, 0.051);
  EXPECT_NEAR(w.wallDoneAt, 5.0, 0.02);  // the world's real time stood still meanwhile
}

TEST_F(Fixture, SlowMotionStepsTwiceAsOftenPerGameSecond) {
  world.time().SetTimeScale(0.5f);
  world.time().SetFixedDeltaTime(1.0f / 120.0f);
  w.StartRoutine(w.CountSteps(1000));
  Run(1.0f);  // one real second = half a game second = 60 steps of 1/120 s
  // Halving both the scale and the step keeps 60 steps to a real second, so slow motion stays as
  // smooth as normal play.
  EXPECT_NEAR(w.steps, 60, 1);
}

TEST_F(Fixture, RoutinesStopWithTheirOwnerOrTheirHandle) {
  RoutineHandle h = w.StartRoutine(w.Scaled(0.5f));
  EXPECT_TRUE(w.IsRoutineRunning(h));
  w.StopRoutine(h);
  // Runs for twice the length of the wait, so a routine that was not stopped would have left its
  // time.
  Run(1.0f);
  EXPECT_LT(w.scaledDoneAt, 0);
  w.StartRoutine(w.Scaled(0.5f));
  w.SetEnabled(false);  // disabling stops it
  Run(1.0f);
  EXPECT_LT(w.scaledDoneAt, 0);
  w.SetEnabled(true);
  w.StartRoutine(w.CountSteps(1000));
  world.Destroy(&w.gameObject());
  Run(0.1f);
  // Asks the world and not w, because the component goes with its destroyed object.
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Fixture, NestedRoutinesRunToTheirEnd) {
  w.StartRoutine(w.Outer());
  // Inner waits for two frames, so nothing can be finished straight after the start.
  EXPECT_FALSE(w.finished);
  Run(0.1f);
  EXPECT_TRUE(w.finished);
}

TEST_F(Fixture, TweensMoveAndEndWithTheirTarget) {
  float value = 0;
  TweenSpec spec;
  spec.duration = 1.0f;
  spec.ease = Ease::Linear;
  bool done = false;
  auto h = world.tweens().Start(spec, [&](float p) { value = p * 10; });
  world.tweens().OnComplete(h, [&] { done = true; });
  Run(0.5f);
  // A frame moves the value by about 0.17, so 0.3 allows for almost two frames.
  EXPECT_NEAR(value, 5, 0.3);
  Run(0.6f);
  EXPECT_TRUE(done);
  // The last call must get exactly 1 although the frames run past the end, or the value would miss
  // 10.
  EXPECT_FLOAT_EQ(value, 10);
  GameObject& target = world.CreateObject("t");
  // The third argument ties the tween to an object; once that is destroyed the tween must end,
  // well before its full second.
  auto h2 = world.tweens().Start(spec, [&](float) {}, Ref<Object>(&target));
  world.Destroy(&target);
  Run(0.1f);
  EXPECT_FALSE(world.tweens().IsActive(h2));
}
