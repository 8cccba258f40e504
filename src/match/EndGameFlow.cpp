/*
 * Fills the end screen from the finished match and pays out what it shows. Crediting computes the
 * rewards, copies them to the screen, pays the reached missions and then credits the profile. The
 * computed rewards are kept afterwards, because the video bonus is paid from them when the screen
 * reports a watched video. A preview goes through the same computation but stops before any
 * payment.
 */
#include "match/EndGameFlow.h"

#include <memory>

#include "fight/GameReports.h"
#include "match/QuickModeController.h"
#include "meta/missions/MissionManager.h"
#include "progression/GameManager.h"
#include "progression/MatchRewards.h"
#include "progression/QuickModeStat.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "ui/MatchScreens.h"

namespace rb::endgame {

namespace {
// Empty until the first real crediting, which is how the video handler knows there is something to
// add a bonus to.
std::unique_ptr<MatchRewards> gRewards;
Credited gCredited;

// The match's in-game missions as the screen lists them; those reached are paid now, once
// (an in-game mission has no taken flag: its match's end screen is its one chance).
std::vector<EndGameMissionRow> PayInGameMissions(bool credit, int64_t& paid) {
  std::vector<EndGameMissionRow> rows;
  paid = 0;
  for (const auto& m : MissionManager::inGameMissions) {
    if (!m) continue;
    EndGameMissionRow row;
    row.description = m->Description();
    row.spriteName = std::string(m->SpriteName());
    row.progress = m->Progress();
    row.amount = m->GetAmount();
    row.reward = m->GetReward();
    // Read before TakeReward, so the row shows the mission as reached whether or not it is paid
    // here.
    row.done = m->CanReward();
    if (row.done && credit) {
      m->TakeReward();
      // Counts only what was really paid: two reached missions worth 50 and 30 give 80, or 0 in a
      // preview.
      paid += row.reward;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}
}  // namespace

const Credited& LastCredited() { return gCredited; }

void Wire(EndGameUI& screen) {
  screen.creditRewards = [](EndGameUI& e) {
    GameManager* gm = GameManager::gInstance();
    // Cleared ahead of the registry test, so without a registry the totals read zero instead of
    // the previous match's. A preview leaves them alone.
    if (!e.preview) gCredited = {};
    if (!gm) return;
    ParameterContext ctx;
    // Stays null when there is no match or no player with parameters, and the rewards are then
    // computed without a context.
    const ParameterContext* pctx = nullptr;
    QuickModeController* q = QuickModeController::gInstance();
    if (CharacterInformation* me = q ? q->mainPlayer() : nullptr; me && me->characterParameter) {
      ctx = me->characterParameter->Context();
      ctx.hasWeapon = false;  // the rewards see the player unarmed
      pctx = &ctx;
    }
    MatchRewards rewards = MatchRewards::Compute(gm->ingameStats, pctx, &QuickModeManager::stat);
    e.won = rewards.won;
    e.totalCoin = rewards.totalCoin;
    e.totalExp = rewards.totalExp;
    e.statItems = rewards.rows;
    e.missions = PayInGameMissions(!e.preview, e.missionCoin);
    if (e.preview) return;  // a picture pays nothing
    gRewards = std::make_unique<MatchRewards>(std::move(rewards));
    const int64_t coins = gRewards->Credit();
    gCredited.coins += coins;
    gCredited.missionCoins += e.missionCoin;
    gCredited.exp += gRewards->totalExp;
    // Mission rewards are not part of this amount, so they do not count as earned coins.
    if (coins > 0) reports::AddMissionProgress(MissionType::EarnCoin, coins);
  };
  screen.onContinue = [] {
    if (QuickModeController* q = QuickModeController::gInstance()) q->Play();
  };
  screen.onHome = [] {
    if (QuickModeController* q = QuickModeController::gInstance()) q->DestroyGame();
  };
  screen.onVideoWatched = [](EndGameUI& e) {
    if (!gRewards || e.preview) return;
    const int64_t coins = gRewards->CreditVideoBonus();
    gCredited.coins += coins;
    if (coins > 0) reports::AddMissionProgress(MissionType::EarnCoin, coins);
  };
}

}  // namespace rb::endgame
