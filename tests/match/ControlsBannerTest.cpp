// The banner advertisement shows and hides with the player's on-screen controls, in the
// real match scene, through the real gateway (only the ad network is scripted).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/ServiceCalls.h"
#include "match/MatchScene.h"
#include "match/QuickModeController.h"
#include "progression/PlayerParameterManager.h"
#include "services/ServiceFixture.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/MatchScreens.h"

using namespace rb;

namespace {

// Plays a match from hidden controls through the fight to the player's death, and checks the
// banner calls and the reported banner height at each stage. Frames also runs the world's
// end-of-frame work after each frame, and the scripted ad network records its calls in
// `ads->calls`.
struct ControlsBanner : servicetest::ServiceFixture {
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
      world->RunEndOfFrame();
    }
  }
};

TEST_F(ControlsBanner, TheBannerShowsAtTheTopWithTheControlsAndHidesWithThem) {
  Boot();
  PlayerParameterManager::Load();
  // Drops whatever start-up recorded, because the check after the first frame compares the whole
  // list with a single entry.
  ads->calls.clear();
  matchscene::Build(*world);
  Frames(1);
  EXPECT_EQ(ads->calls, std::vector<std::string>{"hide-banner"}) << "the controls start hidden";
  EXPECT_EQ(service::BannerHeight(), 0);

  QuickModeController& match = *QuickModeController::gInstance();
  match.Play();
  Frames(2);
  // The weapon choice may or may not be open here; when it is, the fight waits for its button.
  if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->IsShow) pre->ClickFight();
  Frames(150);
  ASSERT_TRUE(InputController::gInstance()->IsControlShowing());
  ASSERT_FALSE(ads->calls.empty());
  EXPECT_EQ(ads->calls.back(), "banner:top,adaptive");
  EXPECT_EQ(service::BannerHeight(), 50);

  match.mainPlayer()->characterHealth->Die(nullptr, DamageSource::None, nullptr);
  Frames(2);
  EXPECT_FALSE(InputController::gInstance()->IsControlShowing());
  EXPECT_EQ(ads->calls.back(), "hide-banner");
  EXPECT_EQ(service::BannerHeight(), 0);
}

}  // namespace
