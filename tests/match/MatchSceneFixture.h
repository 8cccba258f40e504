// The real game scene on an in-memory profile, stepped frame by frame, with the moves a
// test makes in a match: start one, kill or hit a stickman.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Random.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/DamageTypes.h"
#include "match/MatchScene.h"
#include "match/QuickModeController.h"
#include "meta/missions/MissionManager.h"
#include "progression/PlayerParameterManager.h"
#include "services/BridgeController.h"
#include "services/ScriptedAdsAdapter.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "ui/EndGamePopups.h"
#include "ui/MatchScreens.h"

namespace rb::matchtest {

constexpr float kFrame = 1.0f / 60.0f;

struct MatchScene : ::testing::Test {
  std::unique_ptr<World> world;
  std::shared_ptr<ScriptedAdsAdapter> ads;
  BridgeController* gateway = nullptr;

  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    Random::Global().Seed(7);
    // A new run: the once-a-run pop-ups may come again.
    UITalentRemind::isShowThisSeason = false;
    UIRateGame::isShowThisSeason = false;
  }
  void TearDown() override {
    world.reset();
    MissionManager::Reset();
  }

  // The game scene at the given playing level, optionally with the revival talent.
  void Open(int level = 1, bool freeRevival = false) {
    PersistentStore::Current().SetInt("CurrentLevel", level);
    if (freeRevival) PersistentStore::Current().SetInt("Talents_DefenseRevival_Level", 0);
    PlayerParameterManager::Load();
    world = std::make_unique<World>();
    matchscene::Build(*world);
    Frames(1);
  }
  // The advertising gateway on a scripted adapter: a rewarded video plays until the test
  // earns or closes it; no interstitial is ever ready, so the game never waits for one.
  void AddGateway() {
    ads = std::make_shared<ScriptedAdsAdapter>();
    ads->interReady = false;
    gateway = &world->CreateObject("Gateway").AddComponent<BridgeController>();
    gateway->AdsMediation = ads;
  }
  // The video on screen is watched to the end (or closed unwatched), and the frames the
  // gateway takes to pay have passed.
  void FinishVideo(bool watched) {
    if (watched) ads->EarnReward();
    ads->CloseRewarded();
    Frames(8);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world->Step(kFrame);
      world->RunEndOfFrame();
    }
  }
  QuickModeController& Match() { return *QuickModeController::gInstance(); }
  // A match under way: the pre-game choice answered with Fight, the countdown over.
  void StartMatch() {
    Match().Play();
    Frames(2);
    if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->IsShow) pre->ClickFight();
    Frames(150);
  }
  CharacterInformation* Me() { return Match().mainPlayer(); }
  CharacterInformation* Enemy(int i) { return Match().players[i].Get(); }
  void Kill(CharacterInformation* who, CharacterInformation* by) {
    who->characterHealth->Die(by, DamageSource::None, nullptr);
  }
  // A blow that would kill anyone who can be hurt.
  void Hit(CharacterInformation* who, CharacterInformation* by) {
    DamageInformation d(100000, false, false, DamageSource::Punch);
    who->characterHealth->TakeDamage(d, by, nullptr);
  }
};

}  // namespace rb::matchtest
