// The arithmetic of one hit, on numbers alone: the dodge, the distance bonus, the headshot
// factor, damage reduction and life steal, each row a hit and what it comes to.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "stickman/DamageRules.h"

using namespace rb;

namespace {

// Runs a table of cases through DamageRules::Resolve and compares each field of the outcome with
// the expected one. Small builders make the hit, the attacker and the victim with plain defaults,
// so a row spells out little beyond the values it is about. The dodge roll is handed in as a
// number, so a dodge needs no random source and repeats exactly.
struct Row {
  const char* name;
  DamageInformation hit;
  std::optional<HitAttacker> attacker;
  HitVictim victim;
  float dodgeRoll;
  HitOutcome expected;
};

// An attacker of all zeros is not the same as std::nullopt: a headshot of 10 comes to 15 with the
// former and stays 10 with the latter.
HitAttacker Attacker(float headshotIncrease = 0, float lifeSteal = 0, float distanceDamage = 0, float distance = 0) {
  HitAttacker a;
  a.headshotDamageIncrease = headshotIncrease;
  a.lifeSteal = lifeSteal;
  a.distanceDamage = distanceDamage;
  a.distance = distance;
  return a;
}

// damageReduce is the share taken away, not the share left: 0.9 turns 10 into 1.
HitVictim Victim(float damageReduce = 0, float dodgeChance = 0, float headshotMultiplier = 1.5f) {
  HitVictim v;
  v.damageReduce = damageReduce;
  v.dodgeChance = dodgeChance;
  v.headshotMultiplier = headshotMultiplier;
  return v;
}

// Expect headshot only where the factor was applied; a headshot without attacker comes back with
// the flag false.
HitOutcome Lands(float damage, bool headshot = false, float lifeStolen = 0) {
  return HitOutcome{false, damage, headshot, lifeStolen};
}

constexpr HitOutcome kDodged{true, 0, false, 0};

// Takes headshot before critical, while the DamageInformation constructor takes critical first;
// swapping them compiles without complaint.
DamageInformation Hit(float damage, bool headshot = false, bool critical = false) {
  return DamageInformation(damage, critical, headshot, DamageSource::Bullet);
}

TEST(DamageRules, EachHitComesToItsDamageAndWhatFollows) {
  // The three-way row works out as 10 x (1 + 0.1 x 5) = 15, x 1.5 = 22.5, x (1 - 0.5) = 11.25.
  // Life steal counts after reduction: a quarter of the 5 dealt, not of the 10 sent.
  const std::vector<Row> rows = {
      {"a plain hit without attacker", Hit(10), std::nullopt, Victim(), 0.5f, Lands(10)},
      {"reduction 0.9 leaves a tenth", Hit(10), std::nullopt, Victim(0.9f), 0.5f, Lands(1)},
      {"a roll below the dodge chance misses", Hit(10), Attacker(0.5f, 0.5f), Victim(0, 0.5f), 0.49f, kDodged},
      {"a roll at the dodge chance lands", Hit(10), std::nullopt, Victim(0, 0.5f), 0.5f, Lands(10)},
      {"no dodge chance never misses, even a roll of 0", Hit(10), std::nullopt, Victim(), 0, Lands(10)},
      {"a headshot is 1.5 times", Hit(10, true), Attacker(), Victim(), 0.5f, Lands(15, true)},
      {"b x (1.5 + increase) x (1 - reduction)", Hit(10, true), Attacker(0.5f), Victim(0.2f), 0.5f, Lands(16, true)},
      {"a headshot without attacker gets no factor", Hit(10, true), std::nullopt, Victim(), 0.5f, Lands(10)},
      {"the victim's headshot factor is the one used", Hit(10, true), Attacker(), Victim(0, 0, 2), 0.5f,
       Lands(20, true)},
      {"a critical flag adds nothing here", Hit(10, false, true), Attacker(), Victim(), 0.5f, Lands(10)},
      {"distance: 0.1 per unit over 5 units", Hit(10), Attacker(0, 0, 0.1f, 5), Victim(), 0.5f, Lands(15)},
      {"distance, headshot and reduction multiply", Hit(10, true), Attacker(0, 0, 0.1f, 5), Victim(0.5f), 0.5f,
       Lands(11.25f, true)},
      {"life steal takes its share of the damage dealt", Hit(10), Attacker(0, 0.25f), Victim(0.5f), 0.5f,
       Lands(5, false, 1.25f)},
  };
  for (const Row& r : rows) {
    const HitOutcome got = DamageRules::Resolve(r.hit, r.attacker, r.victim, r.dodgeRoll);
    EXPECT_EQ(got.dodged, r.expected.dodged) << r.name;
    EXPECT_FLOAT_EQ(got.damage, r.expected.damage) << r.name;
    EXPECT_EQ(got.headshot, r.expected.headshot) << r.name;
    EXPECT_FLOAT_EQ(got.lifeStolen, r.expected.lifeStolen) << r.name;
  }
}

}  // namespace
