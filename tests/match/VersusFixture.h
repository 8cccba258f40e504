// The real game scene with a versus in it: the join screen opened, seats filled, the
// match started and stepped to its fights; and the moves a test makes in a round.
#pragma once

#include <functional>

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "match/MatchSceneFixture.h"
#include "match/VersusController.h"
#include "stickman/InputController.h"
#include "ui/UIController.h"
#include "ui/VersusUI.h"

namespace rb::matchtest {

struct VersusScene : MatchScene {
  Input input;
  // Runs before each frame's input (SDL's events, for the tests that have a device).
  std::function<void()> pump;

  void SetUp() override {
    MatchScene::SetUp();
    Services::Get().input = &input;
    controls::DefineDefaultBindings();
  }
  void TearDown() override {
    MatchScene::TearDown();
    Services::Get().input = nullptr;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      if (pump) pump();
      input.BeginFrame();
      Frames(1);
    }
  }
  // Frames until `done` (at most `most`); false when it never came.
  bool FrameUntil(const std::function<bool()>& done, int most = 60 * 30) {
    for (int i = 0; i < most && !done(); ++i) Frame();
    return done();
  }
  VersusUI& Ui() { return *VersusUI::gInstance(); }
  VersusController& Vs() { return *VersusController::gInstance(); }
  // The join screen of the game scene, nobody seated yet.
  void OpenJoin() {
    Open(1);
    VersusUI::OpenJoin();
    Frame();
    Ui().roster = versus::Roster{};
  }
  // FIGHT, and on to the first round's fight.
  void StartAndFight() {
    Ui().ClickFight();
    ASSERT_TRUE(Vs().Running());
    ASSERT_TRUE(FrameUntil([&] { return Vs().Fighting(); }, 60 * 10));
  }
};

}  // namespace rb::matchtest
