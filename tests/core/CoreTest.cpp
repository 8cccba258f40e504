/*
 * Checks the core helpers on plain values, without a world or any stepping. Each test builds its
 * own objects and shares nothing with the others, so they can run in any order. Random numbers
 * come from fixed seeds, which makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "core/Curve.h"
#include "core/Event.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"

using namespace rb;

TEST(Event, ListenersJoinAndLeaveDuringARaise) {
  Event<int> e;
  std::vector<std::string> calls;
  Event<int>::Id second = 0;
  // The lambda holds second by reference, so it sees the id assigned after this listener was
  // added. On the second raise it removes that id again, which must do no harm, and adds another
  // late listener that has to wait its turn.
  e.Add([&](int v) {
    calls.push_back("first" + std::to_string(v));
    e.Remove(second);                                   // removed before it is reached
    e.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });  // next raise only
  });
  second = e.Add([&](int) { calls.push_back("second"); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
  Event<> empty;
  empty.Invoke();  // no listener: nothing happens
}

TEST(Event, SubscriptionLeavesWhenDestroyed) {
  Event<> e;
  int n = 0;
  {
    // The event is declared outside the block and so outlives the subscription. The raise after
    // the block must no longer reach the counter, which stays at 1.
    EventSubscription<> s(e, [&] { ++n; });
    e.Invoke();
  }
  e.Invoke();
  EXPECT_EQ(n, 1);
}

TEST(Random, RangesFollowTheGameRules) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // the upper end is never drawn
    seen.insert(v);
    float f = r.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed range gives back its first argument instead of failing.
  EXPECT_EQ(r.Range(5, 2), 5);
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
}

TEST(Math, EulerAnglesApplyZThenXThenY) {
  // (90, 0, 0) pitches forward (+z) down to -y.
  Vec3 v = Quat::Euler(90, 0, 0) * Vec3::Forward();
  EXPECT_NEAR(v.y, -1, 1e-5);
  // z first then y: the z turn must not disturb a forward vector.
  Vec3 w = Quat::Euler(0, 90, 30) * Vec3::Forward();
  // With y applied first, the vector would already point along x and the 30 degree z turn would
  // tilt it, leaving x at about 0.87.
  EXPECT_NEAR(w.x, 1, 1e-5);
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{80, 200, 5}, Vec3{300, 45, 270}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    Quat q1 = Quat::Euler(e), q2 = Quat::Euler(back);
    // Different angles can describe the same turn, so the rotations are compared, not the numbers.
    EXPECT_LT(Quat::Angle(q1, q2), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  EXPECT_NEAR(Vec3::Angle({0, 1, 0}, {0, 0, 1}), 90, 1e-4);
  // A zero vector has no direction; the answer is 0, not NaN.
  EXPECT_EQ(Vec3::Angle({0, 0, 0}, {0, 1, 0}), 0);
  Quat look = Quat::LookRotation({0, 0, -1});
  EXPECT_NEAR((look * Vec3::Forward()).z, -1, 1e-5);
}

TEST(Curve, InterpolatesAndClamps) {
  Curve lin = Curve::Linear({{0, 0}, {1, 10}, {2, 10}});
  EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
  EXPECT_NEAR(lin.Evaluate(0.5f), 5, 1e-4);
  EXPECT_FLOAT_EQ(lin.Evaluate(3), 10);
  EXPECT_EQ(Curve().Evaluate(1), 0);
  Curve c;
  // A key that is not a number makes the load report failure.
  EXPECT_FALSE(c.FromJson(nlohmann::json::parse(R"({"linear": [[0, "x"]]})")));
  EXPECT_TRUE(c.FromJson(nlohmann::json::parse(R"({"smooth": [[0, 0], [1, 1]]})")));
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 0.01f);
}

TEST(Log, ClipKeepsShortValuesAndCutsLongOnesAtACharacterWithTheLength) {
  EXPECT_EQ(log::Clip("4356"), "4356");
  EXPECT_EQ(log::Clip("two\nlines"), "two?lines");  // a stored value cannot forge a log line
  const std::string huge(50'000'000, '7');
  const std::string cut = log::Clip(huge);
  EXPECT_EQ(cut, std::string(200, '7') + "... (50000000 bytes in all)");
  // 300 two-byte characters: 200 of them survive whole.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
  EXPECT_EQ(log::Clip(accents), accents.substr(0, 400) + "... (600 bytes in all)");
}
