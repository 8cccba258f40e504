#include "match/EndGameFlow.h"

#include <memory>

#include "fight/GameReports.h"
#include "match/QuickModeController.h"
#include "progression/GameManager.h"
#include "progression/MatchRewards.h"
#include "progression/QuickModeStat.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "ui/MatchScreens.h"

namespace rb::endgame {

namespace {
std::unique_ptr<MatchRewards> gRewards;
Credited gCredited;
}  // namespace

const Credited& LastCredited() { return gCredited; }

void Wire(EndGameUI& screen) {
  screen.creditRewards = [](EndGameUI& e) {
    GameManager* gm = GameManager::gInstance();
    gCredited = {};
    if (!gm) return;
    ParameterContext ctx;
    const ParameterContext* pctx = nullptr;
    QuickModeController* q = QuickModeController::gInstance();
    if (CharacterInformation* me = q ? q->mainPlayer() : nullptr; me && me->characterParameter) {
      ctx = me->characterParameter->Context();
      ctx.hasWeapon = false;  // the rewards see the player unarmed
      pctx = &ctx;
    }
    gRewards = std::make_unique<MatchRewards>(MatchRewards::Compute(gm->ingameStats, pctx, &QuickModeManager::stat));
    e.won = gRewards->won;
    e.totalCoin = gRewards->totalCoin;
    e.totalExp = gRewards->totalExp;
    int64_t coins = gRewards->Credit();
    gCredited.coins += coins;
    gCredited.exp += gRewards->totalExp;
    if (coins > 0) reports::AddMissionProgress(MissionType::EarnCoin, coins);
  };
  screen.onContinue = [] {
    if (QuickModeController* q = QuickModeController::gInstance()) q->Play();
  };
  screen.onHome = [] {
    if (QuickModeController* q = QuickModeController::gInstance()) q->DestroyGame();
  };
  screen.onVideoWatched = [](EndGameUI&) {
    if (!gRewards) return;
    int64_t coins = gRewards->CreditVideoBonus();
    gCredited.coins += coins;
    if (coins > 0) reports::AddMissionProgress(MissionType::EarnCoin, coins);
  };
}

}  // namespace rb::endgame
