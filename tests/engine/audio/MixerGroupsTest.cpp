// Decibels and the mixer group tree.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Log.h"
#include "engine/audio/Decibel.h"
#include "engine/audio/MixerGroups.h"

namespace rb {
namespace {

// Converts between decibels and linear gain and multiplies gains along a tree of groups. The gain
// is 10^(dB/20), so -20 dB is 0.1, but -80 dB and below count as exact silence so that a slider at
// its bottom is not faintly heard. Going back, zero and negative gains give -80 rather than minus
// infinity or NaN. A group builds on this by turning its level into a gain and multiplying it with
// those of its parents.
TEST(Decibel, ConvertsBothWays) {
  struct Case {
    float db, linear;
  };
  for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{-40, 0.01f}, Case{6.0206f, 2}}) {
    EXPECT_NEAR(audio::DbToLinear(c.db), c.linear, 1e-4f) << c.db;
    EXPECT_NEAR(audio::LinearToDb(c.linear), c.db, 1e-3f) << c.linear;
  }
  // The slider's bottom: 0.0001 is -80 dB, and -80 dB or less is silence, not 0.0001.
  EXPECT_NEAR(audio::LinearToDb(0.0001f), -80.0f, 1e-3f);
  EXPECT_EQ(audio::LinearToDb(0.0f), -80.0f);
  EXPECT_EQ(audio::LinearToDb(-1.0f), -80.0f);
  EXPECT_EQ(audio::DbToLinear(-80.0f), 0.0f);
  EXPECT_EQ(audio::DbToLinear(-120.0f), 0.0f);
  EXPECT_EQ(audio::DbToLinear(std::nanf("")), 0.0f);
  EXPECT_GT(audio::DbToLinear(-79.9f), 0.0f);
}

// The innermost group gets 0.5 * 0.1 * 0.3 = 0.015. An invalid id has gain 1, which leaves
// ungrouped sounds unchanged, and a group counts as being within itself.
TEST(MixerGroups, GainIsTheProductUpToTheRoot) {
  MixerGroups g;
  const GroupId master = g.Create("master");
  const GroupId effects = g.Create("effects", master);
  const GroupId menuFight = g.Create("menuFight", effects);
  const GroupId music = g.Create("music", master);
  EXPECT_EQ(g.Find("effects"), effects);
  EXPECT_FALSE(g.Find("voices").IsValid());

  g.SetDb(master, -6.0206f);
  g.SetDb(effects, -20);
  g.SetDb(menuFight, 20 * std::log10(0.3f));
  EXPECT_NEAR(g.Gain(menuFight), 0.5f * 0.1f * 0.3f, 1e-5f);
  EXPECT_NEAR(g.Gain(effects), 0.05f, 1e-5f);
  EXPECT_NEAR(g.Gain(music), 0.5f, 1e-5f);
  EXPECT_EQ(g.Gain(GroupId{}), 1.0f);

  g.SetDb(effects, -80);  // a silenced parent silences its children
  EXPECT_EQ(g.Gain(menuFight), 0.0f);
  EXPECT_NEAR(g.Gain(music), 0.5f, 1e-5f);

  EXPECT_TRUE(g.IsWithin(menuFight, master));
  EXPECT_TRUE(g.IsWithin(effects, effects));
  EXPECT_FALSE(g.IsWithin(music, effects));
}

// Creating an existing name returns that group and ignores the parent given, so a group cannot
// become its own parent here. An unknown parent yields a root group, NaN leaves the old level, and
// 1000 dB is held to 24.
TEST(MixerGroups, BadInputIsRepaired) {
  log::Capture cap;
  MixerGroups g;
  const GroupId a = g.Create("a");
  EXPECT_EQ(g.Create("a", a), a) << "same name, same group";
  EXPECT_EQ(g.Count(), 1u);

  const GroupId orphan = g.Create("orphan", GroupId{42});
  EXPECT_FALSE(g.Parent(orphan).IsValid());
  EXPECT_TRUE(cap.Contains("does not exist"));

  g.SetDb(a, -12);
  EXPECT_FALSE(g.SetDb(a, std::nanf("")));
  EXPECT_EQ(g.GetDb(a), -12.0f);
  g.SetDb(a, 1000);
  EXPECT_EQ(g.GetDb(a), 24.0f);
  EXPECT_FALSE(g.SetDb(GroupId{7}, 0));
  EXPECT_EQ(g.GetDb(GroupId{7}), 0.0f);
}

}  // namespace
}  // namespace rb
