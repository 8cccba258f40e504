// The shipped catalogue: every weapon builds from its file without a complaint, has its art,
// flash, projectile look, hit effect and firing sound, and the catalogue covers every firing
// mode and projectile kind. Two pictures are saved in the build folder for a person to look
// at: weapons_sheet.png (every weapon's art) and weapons_fight.png (stickmen holding and
// firing weapons).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Renderers.h"
#include "stickman/AimHelper.h"
#include "weapons/FiringModes.h"
#include "weapons/LaserCannon.h"
#include "weapons/RotateMuzzle.h"
#include "weapons/WeaponDefinition.h"
#include "weapons/WeaponEffects.h"
#include "weapons/WeaponSpawnController.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

// Swaps the file name at the end of the RB_PROGRAM path for the given one, so both pictures land
// in the same folder as that file.
std::string OutPath(const char* name) { return (std::filesystem::path(RB_PROGRAM).parent_path() / name).string(); }

// Counts warnings and errors while alive.
class Complaints {
 public:
  // The sink holds this object's address, so keep it a plain local that is neither copied nor
  // moved; the destructor unregisters the sink by its id before the text goes away.
  Complaints() {
    id_ = log::AddSink([this](LogLevel l, std::string_view t) {
      // Each message ends with a newline, so a failed comparison with the empty string prints one
      // complaint per line.
      if (l >= LogLevel::Warning) text += std::string(t) + "\n";
    });
  }
  ~Complaints() { log::RemoveSink(id_); }
  std::string text;

 private:
  int id_;
};

// Counts the pixels of a rectangle whose red, green and blue differences from the background add
// up to more than 0.1. A pixel off by 0.04 in each channel sums to 0.12 and counts; one off by
// 0.03 sums to 0.09 and does not. Alpha is ignored, and the rectangle has to lie inside the image.
int Painted(const Image& img, int x0, int y0, int w, int h, Color background) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      Color c = img.At(x, y);
      n += std::fabs(c.r - background.r) + std::fabs(c.g - background.g) + std::fabs(c.b - background.b) > 0.1f;
    }
  }
  return n;
}

// Adds the loaded catalogue and the shipped sprites to the weapon world. The ASSERTs in SetUp are
// fatal, so a missing GameManager or an empty sprite folder fails the test before its body could
// use them.
class Catalogue : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    gm = GameManager::gInstance();
    ASSERT_NE(gm, nullptr);
    ASSERT_GT(sprites.LoadFolder(resources::ContentDir() + "/sprites"), 0);
  }
  GameManager* gm = nullptr;
  SpriteLibrary sprites;
};

TEST_F(Catalogue, EveryWeaponBuildsWithItsArtSoundsAndEffects) {
  std::set<std::string> clips;
  // Just the names are kept: a weapon file refers to a sound by its recipe's name, so a lookup in
  // this set tells whether the sound exists.
  for (const SoundRecipe& r : LoadRecipes(resources::ContentDir() + "/sounds")) clips.insert(r.name);
  ASSERT_GE(gm->weaponPools.size(), 24u);
  std::set<weapons::FiringMode> modes;
  std::set<weapons::ProjectileKind> kinds;
  int pointers = 0, barrels = 0, explosiveLaunchers = 0, accelerating = 0;
  for (const WeaponEntry& e : gm->weaponPools) {
    const std::string name = e.property.weaponName;
    // Made anew for each weapon and before its file is read, so the text covers both the parse and
    // the build, and one weapon's warnings are not blamed on the next.
    Complaints complaints;
    // The definition is parsed here a second time, apart from CreateWeapon, to learn which sprites
    // and sounds the file names.
    const weapons::WeaponDef d = weapons::WeaponDef::FromJson(e.definition, name);
    WeaponBase* wb = weapons::CreateWeapon(*w, e.property.id, {0, 3, 0}, Quat::Euler(0, 90, 0), nullptr);
    ASSERT_NE(wb, nullptr) << name;
    EXPECT_EQ(complaints.text, "") << name;
    // Compares addresses: the weapon has to point at the catalogue's own entry, not at an equal
    // copy.
    EXPECT_EQ(wb->weaponProperty, &e.property) << name;
    EXPECT_NE(wb->muzzleFire, nullptr) << name;
    EXPECT_NE(wb->fireSound, nullptr) << name;

    const VectorSprite* art = sprites.Find(d.sprite);
    ASSERT_NE(art, nullptr) << name << " has no art '" << d.sprite << "'";
    EXPECT_GE(art->shapes.size(), 4u) << name;
    EXPECT_LE(art->shapes.size(), 10u) << name;
    // The grip is where the hand holds it: inside the art, behind the muzzle at the barrel's end.
    float front = art->boundsMax.x;
    if (d.barrel.enabled) {
      const VectorSprite* barrel = sprites.Find(d.barrel.sprite);
      ASSERT_NE(barrel, nullptr) << name;
      // The barrel's reach is its offset plus its own extent. With art ending at 0.5 and a barrel
      // placed at 0.4 that reaches 0.3, the front is 0.7, and the muzzle must lie within 0.08 of
      // that.
      front = std::max(front, d.barrel.position.x + barrel->boundsMax.x);
    }
    EXPECT_LT(art->boundsMin.x, 0) << name;
    EXPECT_NEAR(front, d.muzzle.x, 0.08f) << name;
    EXPECT_TRUE(clips.count(d.fireSound)) << name << " fires a sound that is not made: " << d.fireSound;
    EXPECT_TRUE(clips.count(d.equipSound)) << name;
    // A laser cannon is judged by its four laser sounds. Its projectile settings are skipped, so
    // they add nothing to the set of kinds either.
    if (d.mode == weapons::FiringMode::LaserCannon) {
      for (const std::string& c : {d.laser.beamSound, d.laser.beamEndSound, d.laser.readySound, d.laser.struggleSound}) {
        EXPECT_TRUE(clips.count(c)) << name << " " << c;
      }
    } else {
      // An empty sprite name is accepted; a name that is given has to exist.
      EXPECT_TRUE(d.projectile.look.sprite.empty() || sprites.Find(d.projectile.look.sprite)) << name;
      // Explosives and grenades may go without a hit sound, because their explosion's sound is
      // checked just below instead.
      EXPECT_TRUE(clips.count(d.projectile.hitSound) || d.projectile.kind == weapons::ProjectileKind::Explosive ||
                  d.projectile.kind == weapons::ProjectileKind::Grenade)
          << name;
      kinds.insert(d.projectile.kind);
      if (d.projectile.kind == weapons::ProjectileKind::Explosive ||
          d.projectile.kind == weapons::ProjectileKind::Grenade) {
        ++explosiveLaunchers;
        EXPECT_TRUE(clips.count(d.projectile.explosion.sound)) << name;
      }
      accelerating += d.projectile.acceleration > 0;
    }
    if (d.mode == weapons::FiringMode::ChargeSingleshot) {
      EXPECT_TRUE(clips.count(d.chargeSound)) << name;
    }
    modes.insert(d.mode);
    pointers += wb->laserPointer != nullptr;
    barrels += wb->GetComponentInChildren<RotateMuzzle>(true) != nullptr;
  }
  // Seven modes and five kinds are exact counts, so a weapon file that brings in a new mode or
  // kind fails here until the number is raised.
  EXPECT_EQ(modes.size(), 7u);
  EXPECT_EQ(kinds.size(), 5u);
  EXPECT_GE(pointers, 2);
  EXPECT_GE(barrels, 1);
  EXPECT_GE(explosiveLaunchers, 3);
  EXPECT_GE(accelerating, 1);
  EXPECT_EQ(weapons::EffectLibrary::Get().Find("explosion") != nullptr, true);
}

TEST_F(Catalogue, SheetOfEveryWeaponsArt) {
  const int n = static_cast<int>(gm->weaponPools.size());
  const int cols = 6, cellW = 220, cellH = 130;
  // Rounds up, so a part-filled last row gets its space: 24 weapons take (24 + 5) / 6 = 4 rows,
  // and 25 take 5.
  const int rows = (n + cols - 1) / cols;
  RenderConfig cfg;
  cfg.headless = true;
  cfg.width = cols * cellW;
  cfg.height = rows * cellH;
  auto dev = RenderDevice::Create(cfg);
  ASSERT_NE(dev, nullptr);
  const Color bg = Color::Rgb255(150, 190, 225);
  dev->BeginFrame(bg);
  for (int i = 0; i < n; ++i) {
    const weapons::WeaponDef d = weapons::WeaponDef::FromJson(gm->weaponPools[i].definition, "sheet");
    // Weapon 8 goes to column 2, row 1, so its grip is at x 2 * 220 + 70 = 510 and y 130 + 70 =
    // 200. The grip sits left of the cell's middle to leave 150 pixels for the barrel side.
    const Vec2 grip{static_cast<float>((i % cols) * cellW + 70), static_cast<float>((i / cols) * cellH + 70)};
    const float ppu = 120;
    if (const VectorSprite* s = sprites.Find(d.sprite)) DrawSprite(dev->GetCanvas(), *s, grip, 0, {ppu, ppu});
    if (d.barrel.enabled) {
      if (const VectorSprite* b = sprites.Find(d.barrel.sprite)) {
        // The barrel's height is subtracted because y grows downwards on the canvas but upwards in
        // the weapon's own units.
        DrawSprite(dev->GetCanvas(), *b, {grip.x + d.barrel.position.x * ppu, grip.y - d.barrel.position.y * ppu}, 0,
                   {ppu, ppu});
      }
    }
    // The hand that holds it, as the stickman draws it.
    dev->GetCanvas().FillCircle(grip, 0.08f * ppu, Color::Rgb255(40, 140, 255));
  }
  dev->EndFrame();
  Image img;
  ASSERT_TRUE(dev->ReadFrame(img));
  EXPECT_TRUE(dev->SavePng(OutPath("weapons_sheet.png")));
  for (int i = 0; i < n; ++i) {
    // The hand's disc has a radius of 9.6 pixels, about 290 pixels in area, so it cannot reach 600
    // alone: a weapon whose art is missing fails even though its hand was drawn.
    EXPECT_GT(Painted(img, (i % cols) * cellW, (i / cols) * cellH, cellW, cellH, bg), 600)
        << gm->weaponPools[i].property.weaponName << " hardly shows";
  }
}

TEST_F(Catalogue, HeldWeaponsStayInTheHandAndFireFromTheMuzzle) {
  StaticBox({0, -0.5f, 0}, {2, 1, 40});
  GameObject& camObj = w->CreateObject("Camera");
  camObj.transform().SetPosition({-10, 1.6f, 0});
  auto& cam = camObj.AddComponent<Camera>();
  cam.orthographicSize = 4.2f;
  cam.backgroundColor = Color::Rgb255(150, 190, 225);

  // Four fighters in pairs facing each other, each with a different weapon.
  const int ids[] = {10, 3, 12, 16, 6, 21};
  const float zs[] = {6.5f, 3.5f, 1.2f, -1.2f, -3.5f, -6.5f};
  std::vector<CharacterInformation*> men;
  std::vector<WeaponBase*> guns;
  for (int i = 0; i < 6; ++i) {
    // The layers repeat after four, so the last two men share the layers of the first two.
    CharacterInformation& c = Stickman({0, 0, zs[i]}, gamelayers::kPlayer1 + (i % 4));
    c.SetColor(i % 2 == 0 ? Color::Rgb255(40, 140, 255) : Color::Rgb255(235, 64, 52));
    WeaponBase* wb = weapons::CreateWeapon(*w, ids[i], c.mainRig->transform().position(), Quat::Euler(0, 90, 0), nullptr);
    ASSERT_NE(wb, nullptr);
    c.characterFighting->PickupWeapon(wb, true);
    men.push_back(&c);
    guns.push_back(wb);
  }
  auto aim = [&] {
    for (int i = 0; i < 6; ++i) {
      const float side = i % 2 == 0 ? 1.0f : -1.0f;  // even ones aim right (towards -z), at their partner
      // The middle pair aims a little upwards, so the checks below also cover a slanted aim.
      men[i]->aimHelper->JoystickAim({side, i == 2 || i == 3 ? 0.25f : 0.0f});
    }
  };
  // The aim is given again before each step, and the arms get 60 steps to bring the weapons into
  // place before anything is measured.
  for (int k = 0; k < 60; ++k) {
    aim();
    Steps(1);
  }
  for (int i = 0; i < 6; ++i) {
    const Vec3 hand = men[i]->holderRig->transform().position();
    EXPECT_LT(Vec3::Distance(guns[i]->transform().position(), hand), 0.15f) << guns[i]->gameObject().name << " floats off";
    // The muzzle lies ahead of the hand along the aim, so shots leave the holder's body.
    const Vec3 toMuzzle = guns[i]->muzzleTransform->position() - hand;
    // The dot product is how far the muzzle lies along the aim; a muzzle beside the hand gives
    // about zero and one behind it a negative number.
    EXPECT_GT(Vec3::Dot(toMuzzle, men[i]->aimHelper->Value()), 0.2f) << guns[i]->gameObject().name;
    // Top side up whichever way it aims.
    EXPECT_GT(guns[i]->transform().up().y, 0.5f) << guns[i]->gameObject().name;
  }
  // The attack is pressed and not let go, so after 14 steps shots are still in flight and the beam
  // is still on, for the checks and for the picture.
  for (int i = 0; i < 6; ++i) men[i]->characterFighting->Attack(true);
  for (int k = 0; k < 14; ++k) {
    aim();
    Steps(1);
  }
  EXPECT_GT(LiveProjectiles(), 3);
  auto* cannon = dynamic_cast<LaserCannon*>(guns[3]);
  ASSERT_NE(cannon, nullptr);
  EXPECT_TRUE(cannon->beaming());

  RenderConfig cfg;
  cfg.headless = true;
  cfg.width = 1280;
  cfg.height = 720;
  auto dev = RenderDevice::Create(cfg);
  ASSERT_NE(dev, nullptr);
  dev->BeginFrame(cam.backgroundColor);
  // Drawing has to happen between BeginFrame and EndFrame, and the picture is saved after the
  // frame has ended.
  EXPECT_GT(RenderSystem::Get().DrawWorld(dev->GetCanvas(), 1280, 720, &sprites), 20);
  dev->EndFrame();
  EXPECT_TRUE(dev->SavePng(OutPath("weapons_fight.png")));
}

}  // namespace
}  // namespace rb::test
