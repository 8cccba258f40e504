// The rows and the missions pop-up: what they show, collecting, and the reset video.
#include "meta/missions/MissionFixture.h"

#include "core/Log.h"
#include "meta/missions/DailyMissionUI.h"

using namespace rb;
using rb::missiontest::FakeShell;
using rb::missiontest::MissionTest;

namespace {

// Four types in a pool of four put one mission of each type into the day's draw, so a test can
// look rows up by type. Level scaling can lift a base slightly: 100 coins become 102 in the row
// checks below.
constexpr const char* kFourTypes = R"([
  {"type": "Kill", "baseAmount": 5, "baseReward": 100}, {"type": "DealDamage", "baseAmount": 500, "baseReward": 200},
  {"type": "Headshot", "baseAmount": 3, "baseReward": 50}, {"type": "PickupWeapon", "baseAmount": 2, "baseReward": 40}])";

// Sets up a drawn set of four daily missions and a fake shell that records adverts, events and
// relayouts. The missions are installed and loaded before a pop-up is built, because its rows are
// made from the missions drawn so far.
class MissionScreens : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    InstallMissions(missiontest::FourDaily(kFourTypes));
    MissionManager::Load();
  }
  // Searches by type, so no test depends on the order of the draw. A missing type is reported as a
  // failure, and the first row is returned only because a reference needs an object; the row list
  // must not be empty.
  DailyMissionItemUI& RowOf(const DailyMissionUI& ui, MissionType t) {
    for (const auto& r : ui.dailyRows()) {
      if (r->mission()->type == t) return *r;
    }
    ADD_FAILURE() << "no row for " << MissionTypeName(t);
    return *ui.dailyRows().front();
  }
  // Progress goes in first because a click below the target pays nothing. 1000 is above all four
  // targets, the largest base being 500. After the fourth click no daily mission is left to claim.
  void CollectAll(DailyMissionUI& ui) {
    for (MissionType t : {MissionType::Kill, MissionType::DealDamage, MissionType::Headshot, MissionType::PickupWeapon}) {
      MissionManager::AddMissionProgress(t, 1000);
      RowOf(ui, t).ClickCollect();
    }
  }
  FakeShell shell;
};

TEST_F(MissionScreens, ADailyRowShowsItsMissionAndCollectsItOnce) {
  DailyMissionUI ui(shell.Links());
  ASSERT_EQ(ui.dailyRows().size(), 4u);
  // The reference stays usable through the claim because a collected row is hidden, not removed
  // from the list.
  const DailyMissionItemUI& kill = RowOf(ui, MissionType::Kill);
  EXPECT_EQ(kill.view().spriteName, "mission-kill");
  EXPECT_EQ(kill.view().description, "Kill 5 enemy");
  EXPECT_EQ(kill.view().reward, "102");
  EXPECT_EQ(kill.view().progress, "0/5");
  EXPECT_TRUE(kill.view().showGrey);
  EXPECT_FALSE(kill.view().showCollect);

  RowOf(ui, MissionType::Kill).ClickCollect();  // not reached yet
  EXPECT_EQ(UserData::Coin(), 0);

  // The count is taken just before the progress arrives, so the later comparison shows that the
  // change itself caused a relayout, whatever building the pop-up had already added.
  const int relayouts = shell.relayouts;
  MissionManager::AddMissionProgress(MissionType::Kill, 6);
  // Progress is not capped at the target: 6 against 5 is shown as it is.
  EXPECT_EQ(kill.view().progress, "6/5");
  EXPECT_TRUE(kill.view().showCollect);
  EXPECT_GT(shell.relayouts, relayouts);

  RowOf(ui, MissionType::Kill).ClickCollect();
  // The repeated click finds the mission already taken, so the coins stay at 102 and the
  // achievement for completed dailies moves by one only.
  RowOf(ui, MissionType::Kill).ClickCollect();
  EXPECT_EQ(UserData::Coin(), 102);
  EXPECT_FALSE(kill.view().visible);
  EXPECT_EQ(AchievementOf(MissionType::CompleteDaily)->Progress(), 1);
  EXPECT_EQ(shell.notyRefreshes, 1);
  // Three missions are still unclaimed, so the reset offer has to stay hidden.
  EXPECT_TRUE(ui.dailyGroupVisible);
  EXPECT_FALSE(ui.resetGroupVisible);
}

TEST_F(MissionScreens, RowsOfOneTypeShowOneProgressAndAreTakenTogether) {
  InstallMissions(missiontest::FourDaily(R"([
    {"type": "Kill", "baseAmount": 2, "baseReward": 100}, {"type": "Kill", "baseAmount": 4, "baseReward": 300},
    {"type": "Headshot", "baseAmount": 3, "baseReward": 50}, {"type": "PickupWeapon", "baseAmount": 2, "baseReward": 40}])"));
  // The set-up has already drawn from the other list, so a new draw is needed before the pop-up
  // builds its rows.
  MissionManager::RandomDailyMission();
  DailyMissionUI ui(shell.Links());
  std::vector<DailyMissionItemUI*> kills;
  for (const auto& r : ui.dailyRows()) {
    if (r->mission()->type == MissionType::Kill) kills.push_back(r.get());
  }
  ASSERT_EQ(kills.size(), 2u);
  MissionManager::AddMissionProgress(MissionType::Kill, 3);
  // Only the part before the slash is compared, since the targets differ (3/2 and 3/4) and either
  // row may come first.
  EXPECT_EQ(kills[0]->view().progress.substr(0, 2), "3/");
  EXPECT_EQ(kills[1]->view().progress.substr(0, 2), "3/");

  // With a progress of 3 only the target of 2 is reached, so the row to claim is picked by its
  // target.
  DailyMissionItemUI* reached = kills[0]->mission()->GetAmount() == 2 ? kills[0] : kills[1];
  DailyMissionItemUI* other = reached == kills[0] ? kills[1] : kills[0];
  reached->ClickCollect();
  EXPECT_EQ(UserData::Coin(), 102);
  EXPECT_FALSE(reached->view().visible);
  EXPECT_FALSE(other->view().visible);  // the shared flag hides both
  // Five more kills would pass the other target of 4 as well, so the unchanged coins show that the
  // shared taken flag, not a lack of progress, blocks the second claim.
  MissionManager::AddMissionProgress(MissionType::Kill, 5);
  other->ClickCollect();
  EXPECT_EQ(UserData::Coin(), 102);
  EXPECT_EQ(AchievementOf(MissionType::CompleteDaily)->Progress(), 1);
}

TEST_F(MissionScreens, TheLastClaimOffersTheResetVideoWhichDrawsFourFreshMissions) {
  DailyMissionUI ui(shell.Links());
  // Remembered so that the end of the test can show that a draw paid for by video leaves the
  // stored day alone.
  const std::string day = store().GetString("MissionDay");
  CollectAll(ui);
  EXPECT_FALSE(ui.dailyGroupVisible);
  EXPECT_TRUE(ui.resetGroupVisible);

  // A refused click asks for nothing; a video that does not pay changes nothing.
  shell.refuseClicks = true;
  ui.ClickWatchADsResetDailyMission();
  EXPECT_TRUE(shell.rewardedAsked.empty());
  shell.refuseClicks = false;
  ui.ClickWatchADsResetDailyMission();
  ASSERT_EQ(shell.rewardedAsked, std::vector<std::string>{"rewarded_reset_mission_"});
  // Asking for the video is not enough: the offer stays until the reward is paid out.
  EXPECT_TRUE(ui.resetGroupVisible);

  shell.PayOut();
  EXPECT_EQ(shell.events, std::vector<std::string>{"rewarded_reset_mission"});
  ASSERT_EQ(ui.dailyRows().size(), 4u);
  // Flags and progress are stored by type, so a new Kill mission would read the old 1000 and count
  // as taken if the draw did not clear both.
  for (const auto& r : ui.dailyRows()) {
    EXPECT_FALSE(r->mission()->IsTook());
    EXPECT_EQ(r->mission()->Progress(), 0);
    EXPECT_TRUE(r->view().visible);
  }
  EXPECT_TRUE(ui.dailyGroupVisible);
  EXPECT_FALSE(ui.resetGroupVisible);
  EXPECT_EQ(store().GetString("MissionDay"), day);  // the next calendar day still draws
}

TEST_F(MissionScreens, RowsLeaveTheirMissionsAndLateVideosFindNoPopUp) {
  // The copied pointer keeps this mission alive after a new draw replaces the list, so its
  // subscribers can still be counted.
  std::shared_ptr<DailyMission> first = MissionManager::todayMissions[0];
  {
    DailyMissionUI ui(shell.Links());
    EXPECT_EQ(first->OnChange.Count(), 1u);
    ui.InstantiateDailyMission();
    // A count of 2 here would mean that the replaced row was still listening.
    EXPECT_EQ(first->OnChange.Count(), 1u);  // the old row left
    CollectAll(ui);
    ui.ClickWatchADsResetDailyMission();
    // Both the video and the interstitial are left pending when the scope ends, so their callbacks
    // run after the pop-up is destroyed.
    ui.ClickMask();
  }
  EXPECT_EQ(first->OnChange.Count(), 0u);
  shell.Close();   // the pop-up is gone: nothing to hide
  EXPECT_EQ(shell.backs, 0);
  shell.PayOut();  // the watched video still draws
  // Every mission was claimed before the video, so an untaken first mission proves that a new draw
  // took place.
  EXPECT_FALSE(MissionManager::todayMissions[0]->IsTook());
  EXPECT_EQ(shell.events, std::vector<std::string>{"rewarded_reset_mission"});
}

TEST_F(MissionScreens, AchievementRowsClaimStepByStep) {
  DailyMissionUI ui(shell.Links());
  ui.InstantiateAchievement();
  ASSERT_EQ(ui.achievementRows().size(), 4u);
  // The row is taken by position; the description check below confirms that it is the Kill
  // achievement.
  AchievementItemUI& kill = *ui.achievementRows()[1];
  EXPECT_EQ(kill.view().description, "Kill 10 enemy");
  EXPECT_EQ(kill.view().progress, "0/10");
  EXPECT_EQ(kill.view().reward, "100");
  kill.ClickCollect();
  EXPECT_EQ(UserData::Coin(), 0);

  MissionManager::AddMissionProgress(MissionType::Kill, 12);
  EXPECT_TRUE(kill.view().showCollect);
  // The claim moves the same row to the next step: 12 kills stay counted, now against 24, and the
  // row stays visible, unlike a claimed daily one.
  kill.ClickCollect();
  EXPECT_EQ(UserData::Coin(), 100);
  EXPECT_EQ(kill.view().description, "Kill 24 enemy");
  EXPECT_EQ(kill.view().progress, "12/24");
  EXPECT_EQ(kill.view().reward, "110");
  EXPECT_TRUE(kill.view().visible);
  EXPECT_TRUE(kill.view().showGrey);
  // 12 of 24 is below the new target, so this click pays nothing.
  kill.ClickCollect();
  EXPECT_EQ(UserData::Coin(), 100);
}

TEST_F(MissionScreens, ThePopUpSwitchesStatesAndClosesThroughAnInterstitial) {
  DailyMissionUI ui(shell.Links());
  ui.SShow();
  EXPECT_TRUE(ui.isShowing);
  EXPECT_EQ(shell.states, std::vector<MetaScreen>{MetaScreen::DailyMission});

  shell.refuseClicks = true;
  ui.ClickMask();
  EXPECT_TRUE(shell.interstitialsAsked.empty());
  shell.refuseClicks = false;
  // Capturing starts after the refused tap, so the logged line comes from the accepted one.
  log::Capture cap;
  ui.ClickMask();
  EXPECT_TRUE(cap.Contains("Click Mask"));
  ASSERT_EQ(shell.interstitialsAsked, std::vector<std::string>{"close_dailymission"});
  // The pop-up stays open while the interstitial runs and hides only when that closes.
  EXPECT_TRUE(ui.isShowing);
  shell.Close();
  EXPECT_FALSE(ui.isShowing);
  EXPECT_EQ(shell.backs, 1);

  // Without an advert service the tap closes at once.
  DailyMissionUI bare;
  bare.SShow();
  bare.ClickMask();
  EXPECT_FALSE(bare.isShowing);
}

}  // namespace
