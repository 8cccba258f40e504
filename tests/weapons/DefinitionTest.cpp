// Reading weapon files: what a bad value does, and that a weapon with broken parts still
// builds into something that fires.
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "weapons/FiringModes.h"
#include "weapons/WeaponDefinition.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

using nlohmann::json;
using weapons::WeaponDef;

// Feeds the reader one wrong value at a time. Every field below is compared after each case, not
// just the one the case spoils, so a bad value that disturbs a neighbouring field is caught too.
TEST(WeaponDefinition, BadValuesAreLoggedAndKeepTheirDefaults) {
  const WeaponDef defaults;
  struct Case {
    const char* text;
    // Usually the quoted key. The body size case looks for words of the message instead, since its
    // value has the right form and is merely too small.
    const char* logged;  // part of the log line
  };
  const Case cases[] = {
      {R"({"mode": "flamethrower"})", "\"mode\""},
      {R"({"fire": {"shootCount": 0}})", "\"shootCount\""},
      {R"({"fire": {"angleSpread": "wide"}})", "\"angleSpread\""},
      {R"({"body": {"size": [0.0, 0.0]}})", "too small"},
      {R"({"muzzle": [1, 2, 3]})", "\"muzzle\""},
      {R"({"projectile": {"kind": "laser"}})", "\"kind\""},
      {R"({"projectile": {"speed": -5}})", "\"speed\""},
      {R"({"projectile": {"look": {"color": "red"}}})", "\"color\""},
      {R"({"sounds": {"pitch": [1.2, 0.8]}})", "\"pitch\""},
      {R"({"laserPointer": {"maxDistance": 0}})", "\"maxDistance\""},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a line logged by an earlier one cannot satisfy this one.
    log::Capture cap;
    // The texts must be well-formed JSON, because json::parse throws on a syntax error; it is the
    // values inside that are wrong.
    const WeaponDef d = WeaponDef::FromJson(json::parse(c.text), "bad.json");
    EXPECT_TRUE(cap.Contains("bad.json")) << c.text;
    EXPECT_TRUE(cap.Contains(c.logged)) << c.text << "\n" << cap.Text();
    EXPECT_EQ(d.mode, defaults.mode) << c.text;
    EXPECT_EQ(d.shootCount, defaults.shootCount) << c.text;
    EXPECT_EQ(d.angleSpread, defaults.angleSpread) << c.text;
    EXPECT_EQ(d.colliderSize, defaults.colliderSize) << c.text;
    EXPECT_EQ(d.muzzle, defaults.muzzle) << c.text;
    EXPECT_EQ(d.projectile.kind, defaults.projectile.kind) << c.text;
    EXPECT_EQ(d.projectile.speed, defaults.projectile.speed) << c.text;
    EXPECT_EQ(d.projectile.look.color, defaults.projectile.look.color) << c.text;
    // For the swapped pair [1.2, 0.8] the low end keeps its default too, rather than taking the
    // 1.2.
    EXPECT_EQ(d.pitchLow, defaults.pitchLow) << c.text;
  }
  log::Capture cap;
  // A list at the top level has no keys to read, so the log line is the whole result.
  WeaponDef::FromJson(json::array(), "list.json");
  EXPECT_TRUE(cap.Contains("list.json"));
}

class BrokenWeapon : public WeaponWorld {};

TEST_F(BrokenWeapon, UnknownEffectsAndSpritesStillGiveAWeaponThatFires) {
  StaticBox({0, -0.5f, 0}, {2, 1, 40});
  CharacterInformation& holder = Stickman({0, 0, 0});
  WeaponStats::Track(&holder);
  auto def = Def(weapons::FiringMode::Rifle);
  def.sprite = "no_such_sprite";
  def.muzzleFlash.preset = "no_such_flash";
  def.projectile.hit.preset = "no_such_spark";
  // Has to be listening before Armed builds the weapon, since the missing presets are reported
  // during the build.
  log::Capture cap;
  WeaponProperty& prop = Property(5, 0.05f);
  auto& gun = Armed<RifleWeaponBase>(holder, def, prop);
  EXPECT_TRUE(cap.Contains("no effect preset 'no_such_flash'"));
  EXPECT_TRUE(cap.Contains("no effect preset 'no_such_spark'"));
  ASSERT_NE(gun.muzzleFire, nullptr);
  // Pressed and left held: with a 0.05 s cooldown, 0.3 s is enough for the five rounds, and more
  // than two must have been counted.
  gun.TryShoot(true);
  RunSeconds(0.3f);
  EXPECT_GT(WeaponStats::Match().shots, 2);
}

TEST_F(BrokenWeapon, AnUnknownCatalogueIdGivesNoWeapon) {
  log::Capture cap;
  EXPECT_EQ(weapons::CreateWeapon(*w, 4242, {}, Quat::Identity(), nullptr), nullptr);
  EXPECT_TRUE(cap.Contains("No weapon with id 4242"));
}

}  // namespace
}  // namespace rb::test
