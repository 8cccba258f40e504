// Talents: learning, points, prerequisites, recursive reset, stored levels and texts.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ProgressionTestSupport.h"
#include "core/Log.h"
#include "progression/BaseTalent.h"
#include "progression/UserData.h"

namespace rb {
namespace {

// Drives talents through their stored level, which counts from 0 with -1 for not learned, and
// reads back points, texts and values. Upgrades spend the points that the player level grants.
// Punch, steal and revive form a chain of prerequisites that gates learning upwards and carries a
// reset downwards, while premium stands outside it.
class TalentsTest : public test::ProgressionTest {
 protected:
  BaseTalent& punch() { return *gm->GetTalent(TalentType::DamagePunchDamage); }   // 3 levels
  BaseTalent& steal() { return *gm->GetTalent(TalentType::DefenseLifeSteal); }    // needs punch 2
  BaseTalent& revive() { return *gm->GetTalent(TalentType::DefenseRevival); }     // needs steal 1
  BaseTalent& premium() { return *gm->GetTalent(TalentType::UtilityIncreaseGoldAndExp); }
};

TEST_F(TalentsTest, ThreePointsRaiseToThreeOfThreeAndTheFourthPressDoesNothing) {
  // Level 4 grants four points. Three are spent and one stays, so the fourth press is stopped by
  // the last level and not by a lack of points.
  UserData::SetPlayerLevel(4);
  int changes = 0;
  EventSubscription<> sub(UserData::onTalentChange, [&] { ++changes; });
  for (int i = 0; i < 4; ++i) punch().UpgradeTalent();
  EXPECT_EQ(punch().PrefTalentLevel(), 2);
  EXPECT_EQ(punch().GetLevelText(), "3/3");
  EXPECT_FALSE(punch().CanUpgrade());
  // The refused fourth press must not notify listeners.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(gm->TalentPointLeft(), 1);
  EXPECT_FLOAT_EQ(punch().CurrentValue(), 0.3f);
}

TEST_F(TalentsTest, NoPointsLeftBlocksEveryTalent) {
  punch().UpgradeTalent();  // level 1: the only point
  EXPECT_EQ(gm->TalentPointLeft(), 0);
  // CanLearn looks at the prerequisites, CanUpgrade also at the points left.
  EXPECT_TRUE(premium().CanLearn());
  EXPECT_FALSE(premium().CanUpgrade());
  premium().UpgradeTalent();
  EXPECT_EQ(premium().PrefTalentLevel(), -1);
}

TEST_F(TalentsTest, PrerequisitesGateLearningAndNameWhatIsMissing) {
  UserData::SetPlayerLevel(10);
  EXPECT_FALSE(steal().CanLearn());
  EXPECT_EQ(steal().GetRequireText(), "Require:\nBrutal Punch level 2");
  punch().UpgradeTalent();
  EXPECT_FALSE(steal().CanLearn());
  // The required "level 2" is the level as displayed: the first upgrade stores 0, this one stores
  // 1.
  punch().UpgradeTalent();
  EXPECT_TRUE(steal().CanLearn());
  // Only direct dependants are listed; revive hangs on steal and is reached through it.
  EXPECT_EQ(punch().childTalents, std::vector<BaseTalent*>{&steal()});
}

TEST_F(TalentsTest, ResetIsRecursiveOverLearnedDependants) {
  UserData::SetPlayerLevel(10);
  punch().SetPrefTalentLevel(2);
  steal().SetPrefTalentLevel(0);
  revive().SetPrefTalentLevel(0);
  premium().SetPrefTalentLevel(1);
  // The reset reaches revive two links down, through steal. Premium is not linked and keeps its
  // level.
  punch().ResetTalent();
  EXPECT_EQ(punch().PrefTalentLevel(), -1);
  EXPECT_EQ(steal().PrefTalentLevel(), -1);
  EXPECT_EQ(revive().PrefTalentLevel(), -1);
  EXPECT_EQ(premium().PrefTalentLevel(), 1);

  // A talent that is not learned stops the walk: its dependants keep their levels.
  steal().SetPrefTalentLevel(-1);
  revive().SetPrefTalentLevel(0);
  steal().ResetTalent();
  EXPECT_EQ(revive().PrefTalentLevel(), 0);
}

TEST_F(TalentsTest, StoredLevelsAreClampedToTheLastLevelOnWriteAndOnRead) {
  punch().SetPrefTalentLevel(-5);
  EXPECT_EQ(store().GetInt("Talents_DamagePunchDamage_Level"), -1);
  punch().SetPrefTalentLevel(9);
  EXPECT_EQ(store().GetInt("Talents_DamagePunchDamage_Level"), 2);  // the last of its three levels
  log::Capture cap;
  EXPECT_FLOAT_EQ(punch().GetValue(3), 0);  // beyond the list
  EXPECT_TRUE(cap.Contains("no value for level 3"));
  EXPECT_FLOAT_EQ(punch().GetValue(-1), 0);
  for (int damaged : {40, INT_MAX, INT_MIN}) {  // edited by hand
    store().SetInt("Talents_DamagePunchDamage_Level", damaged);
    // 40 and INT_MAX read as 2, the last level; INT_MIN reads as -1, not learned.
    const int reads = damaged > 0 ? 2 : -1;
    EXPECT_EQ(punch().PrefTalentLevel(), reads) << damaged;
    // Read again on purpose: the count below allows one log line per damaged value, however often
    // it is read.
    EXPECT_EQ(punch().PrefTalentLevel(), reads) << damaged;
    EXPECT_FLOAT_EQ(punch().GetValue(punch().PrefTalentLevel()), damaged > 0 ? 0.3f : 0.0f);
    EXPECT_EQ(cap.Count("holds " + std::to_string(damaged)), 1) << cap.Text();
  }
  // The single line comes from GetValue(3) above. GetValue(-1) gives 0 without logging.
  EXPECT_EQ(cap.Count("no value for level"), 1) << "a damaged level never reads past the list";
}

TEST_F(TalentsTest, DescriptionMarksTheCurrentLevelInGreen) {
  // The argument is the zero-based current level, so 1 marks the second value, 20. With -1, as
  // below, nothing turns green.
  EXPECT_EQ(punch().GetTalentDescription(1),
            "Increase [FFFFFF]10[FFFFFF]/[00FF00]20[FFFFFF]/[FFFFFF]30[FFFFFF]% punch DMG");
  EXPECT_EQ(revive().GetTalentDescription(-1), "Get [FFFFFF]1[FFFFFF] free revival after dead");
  EXPECT_EQ(steal().GetStringValue(1), "10");
  EXPECT_EQ(punch().PrefKey(), "Talents_DamagePunchDamage");
}

TEST_F(TalentsTest, EveryTypeHasItsNameAndFormat) {
  BaseTalent t;
  t.talentValues = {0.005f};
  t.talentType = TalentType::DamageMissingHealDamage;
  EXPECT_EQ(t.GetTalentName(), "Rampant");
  // 0.005 x 100 = 0.5: the percentage keeps its decimal.
  EXPECT_EQ(t.GetStringValue(0), "0.5");
  t.talentType = TalentType::UtilityIncreaseGoldEachHealWhenEndGame;
  EXPECT_EQ(t.GetTalentName(), "Gold Survival");
  EXPECT_EQ(t.GetStringValue(0), "0.5");
  EXPECT_EQ(AllTalentTypes().size(), 22u);
  for (TalentType type : AllTalentTypes()) EXPECT_EQ(TalentTypeFromName(TalentTypeName(type)), type);
  // 7 belongs to no type although the list holds 22, so the numbers do not simply run from 0 to
  // 21. Loop over AllTalentTypes instead of counting.
  EXPECT_THROW(TalentTypeName(static_cast<TalentType>(7)), std::out_of_range);
}

}  // namespace
}  // namespace rb
