// How a fighter leaves the arena, on real stickmen inside the match's own borders and
// camera: out of the camera's view too long, stuck inside a wall too long, onto the floor
// below the screen whatever protects it, into the ceiling, or thrown apart by the physics.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "ArenaTestSupport.h"
#include "arena/ArenaScene.h"
#include "arena/CreateEdge.h"
#include "fight/MatchContext.h"
#include "stickman/CharacterRenderer.h"
#include "ui/EdgeMarkers.h"

namespace rb {
namespace {

// The match as far as the borders and the fighters ask: its fighters, and a wave on.
class StandInMatch : public MatchContext {
 public:
  std::vector<Ref<CharacterInformation>> fighters;
  StandInMatch() { Publish(); }
  ~StandInMatch() { Withdraw(); }
  std::span<const Ref<CharacterInformation>> Fighters() const override { return fighters; }
  CharacterInformation* Player() const override { return fighters.empty() ? nullptr : fighters[0].Get(); }
  Map* CurrentMap() const override { return nullptr; }
  bool BetweenWaves() const override { return false; }
};

class LeavingTheArena : public test::ArenaWorld {
 protected:
  void SetUp() override {
    ArenaWorld::SetUp();
    scene = arena::BuildArenaScene(*w);
    StaticBox({0, -2.5f, 0}, {100, 5, 8});  // the ground, its top at y 0, a fall on each side
    me = &Stickman({0, 0, 2});
    foe = &Stickman({0, 0, -2}, gamelayers::kPlayer1 + 1);
    foe->characterRenderer->SetColor(Color::Rgb255(235, 64, 52), true);
    match.fighters = {me, foe};
    Steps(30);
  }
  // Holds the fighter still with its hip at `hip` for one frame, as something carrying it.
  void HoldFor(CharacterInformation& c, Vec3 hip, int frames) {
    for (int i = 0; i < frames; ++i) {
      const Vec3 move = hip - c.mainRig->position();
      for (Rigidbody* rb : c.rigidbodies) {
        rb->transform().SetPosition(rb->position() + move);
        rb->SetVelocity({});
      }
      Steps(1);
    }
  }
  float PartsSpread(const CharacterInformation& c) const {
    float most = 0;
    for (const Rigidbody* rb : c.rigidbodies) most = std::max(most, Vec3::Distance(rb->position(), c.mainRig->position()));
    return most;
  }

  arena::ArenaScene scene;
  StandInMatch match;
  CharacterInformation* me = nullptr;
  CharacterInformation* foe = nullptr;
};

// Above the view (under the ceiling, where a blast could leave it) a fighter has three
// seconds to come back; after them it has fallen off, the one who last hit it having the
// kill. Meanwhile an arrow in its colour points at it from the screen's top edge.
TEST_F(LeavingTheArena, AFighterOutOfViewForThreeSecondsHasFallenOffAndTheLastHitterScores) {
  struct Case {
    float seconds;
    bool dies;
  };
  for (Case c : {Case{2.5f, false}, Case{3.2f, true}}) {
    SCOPED_TRACE(c.seconds);
    DamageInformation jab(5, false, false, DamageSource::Punch);
    ASSERT_TRUE(foe->characterHealth->TakeDamage(jab, me, nullptr));
    const int killsBefore = me->kills;
    const Vec3 above{0, arena::kCameraPosition.y + arena::kCameraSize + 0.6f, -3};
    HoldFor(*foe, above, 30);
    const auto markers = EdgeMarkers::Find(1280, 720);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].color, foe->characterRenderer->baseColor);
    EXPECT_LT(markers[0].direction.y, -0.9f) << "pointing up";
    HoldFor(*foe, above, static_cast<int>(c.seconds * 60) - 30);
    EXPECT_EQ(foe->isAlive, !c.dies);
    EXPECT_EQ(foe->characterHealth->fellOffScreen, c.dies);
    EXPECT_EQ(me->kills, killsBefore + (c.dies ? 1 : 0));
    Steps(120);  // back down in the arena, or put away
    EXPECT_TRUE(EdgeMarkers::Find(1280, 720).empty()) << "no arrow for a fighter in view or dead";
  }
}

// Driven into a wall or a moving platform and held there (wedged, the physics cannot push
// it out), a fighter in full view has three seconds to come out; after them it is out as
// one fallen off, the last hitter scoring: a wave waiting for it would never end.
TEST_F(LeavingTheArena, AFighterStuckInsideSceneryForThreeSecondsIsOutAndTheLastHitterScores) {
  StaticBox({0, 2, -6}, {100, 4, 1.2f});  // a wall piece
  GameObject& lift = StaticBox({0, 2.5f, 6}, {100, 0.8f, 3});
  lift.AddComponent<Rigidbody>().isKinematic = true;
  struct Case {
    const char* where;
    Vec3 hip;
    float seconds;
    bool out;
  };
  // Looked at four times a second, it is out between 3 and 3.3 s.
  for (Case c : {Case{"wall", {0, 1.5f, -6}, 2.5f, false}, Case{"wall", {0, 1.5f, -6}, 3.5f, true},
                 Case{"platform", {0, 2.5f, 6}, 3.5f, true}}) {
    SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.seconds));
    foe->characterHealth->Respawn();
    DamageInformation jab(5, false, false, DamageSource::Punch);
    Steps(31);  // past the respawn's shield
    ASSERT_TRUE(foe->characterHealth->TakeDamage(jab, me, nullptr));
    const int killsBefore = me->kills;
    HoldFor(*foe, c.hip, static_cast<int>(c.seconds * 60));
    EXPECT_EQ(foe->isAlive, !c.out);
    EXPECT_EQ(foe->characterHealth->fellOffScreen, c.out);
    EXPECT_EQ(me->kills, killsBefore + (c.out ? 1 : 0));
    EXPECT_TRUE(EdgeMarkers::Find(1280, 720).empty()) << "it was in view all along";
    HoldFor(*foe, {0, 1, -2}, 1);
  }
}

// The floor below the screen takes whoever reaches it, a shielded fighter too (the touch
// does not come again, and nothing would bring it back), and puts the body away there so
// nobody stands on it out of sight.
TEST_F(LeavingTheArena, TheFloorBelowTheScreenTakesAShieldedFighterAndPutsBodiesAway) {
  CreateEdge* edge = CreateEdge::gInstance();
  ASSERT_TRUE(edge);
  const float floorTop = edge->bottomCollider->transform().position().y + edge->colDepth / 2;
  for (CharacterInformation* c : {me, foe}) {
    SCOPED_TRACE(c->gameObject().name);
    if (c == me) c->Immortal(5);
    else c->characterHealth->Die(nullptr, DamageSource::None, nullptr);
    // Over the floor, beside the ground.
    HoldFor(*c, {0, floorTop + 1.5f, 7}, 1);
    Steps(40);
    EXPECT_FALSE(c->isAlive);
    EXPECT_TRUE(c->freeze) << "held still, its colliders off";
    Steps(60);
    EXPECT_GT(c->mainRig->position().y, floorTop) << "and left lying nowhere";
  }
  EXPECT_TRUE(me->characterHealth->fellOffScreen);
}

// A part a blast drove more than half into the ceiling is sent back down before it could
// come out on top (the ceiling's box is taken away here, so only that rule holds it); one
// below the face flies on.
TEST_F(LeavingTheArena, APartDrivenIntoTheCeilingIsSentBackDown) {
  CreateEdge* edge = CreateEdge::gInstance();
  const float ceiling = edge->topCollider->transform().position().y - edge->colDepth / 2;
  edge->topCollider->SetActive(false);
  GameObject& root = w->CreateObject("flung");
  auto& c = root.AddComponent<CharacterInformation>();
  GameObject& part = w->CreateObject("part", &root.transform());
  part.AddComponent<SphereCollider>().radius = 0.1f;
  Rigidbody& body = part.AddComponent<Rigidbody>();
  c.rigidbodies = {&body};
  match.fighters.push_back(&c);
  for (float y : {ceiling + 0.3f, ceiling - 1.0f}) {
    body.transform().SetPosition({0, y, 0});
    body.SetVelocity({0, 6, 0});
    Steps(1);
    EXPECT_EQ(body.velocity().y < 0, y > ceiling) << "at " << y - ceiling << " from the ceiling's face";
  }
}

// Thrown apart by the physics (a part far beyond any arena), the fighter is out, and its
// body comes back whole, out of sight below its spawn, held for its next respawn.
TEST_F(LeavingTheArena, AFighterTornApartIsOutAndPutTogetherAgain) {
  for (Rigidbody* rb : foe->rigidbodies) rb->transform().SetPosition(rb->position() + Vec3(0, 5e5f, -3e5f));
  Steps(2);
  EXPECT_FALSE(foe->isAlive);
  EXPECT_TRUE(foe->characterHealth->fellOffScreen);
  EXPECT_TRUE(foe->freeze);
  EXPECT_LT(PartsSpread(*foe), 1.5f);
  EXPECT_LT(Vec3::Distance(foe->mainRig->position(), foe->transform().position()), 40);
  foe->Unfreeze();
  foe->characterHealth->Respawn();
  HoldFor(*foe, {0, 1, -4}, 1);
  Steps(60);
  EXPECT_LT(PartsSpread(*foe), 1.5f) << "it stands as one body again";
}

}  // namespace
}  // namespace rb
