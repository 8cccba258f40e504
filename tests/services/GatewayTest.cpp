// The gateway's set-up after the first fetch, and the wiring between its parts.
#include "services/ServiceFixture.h"

#include "services/UIConnectionError.h"

using namespace rb;
using rb::servicetest::GatewayFixture;

namespace {
using Gateway = GatewayFixture;
}  // namespace

// Boots the gateway with a scripted advertisement adapter and checks first its set-up, then how a
// rating request affects the app-open advertisement. The remote answers decide what the set-up
// builds, so they are given before each boot. The adapter's recorded calls and the objects found
// in the world show the result.
TEST_F(Gateway, SetupStartsTheAdaptersOnceAndMakesTheConnectionScreen) {
  Remote({{"internetRequire", true}, {"allowShowAOA", false}});
  Boot();
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"init", "prepare:-,banner"}));
  EXPECT_EQ(scenesLoaded, 1);
  EXPECT_NE(world->FindObjectOfType<UIConnectionError>(), nullptr);
  gateway->Setup();
  EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), "init"), 1);
  std::vector<UIConnectionError*> screens;
  world->FindObjectsOfType(screens);
  EXPECT_EQ(screens.size(), 1u);

  // Without this hook the gateway has no scene to go to and logs a message instead.
  GameFacts::Get().loadNextScene = nullptr;
  Remote({{"internetRequire", false}});
  log::Capture cap;
  ads = std::make_shared<ScriptedAdsAdapter>();
  Boot();
  EXPECT_EQ(world->FindObjectOfType<UIConnectionError>(), nullptr);
  EXPECT_TRUE(cap.Contains("LoadingManager is null!"));
}

TEST_F(Gateway, RatingTheGameSkipsTheWelcomeBackAdvertisement) {
  Start({{"allowShowAOA", true}});
  ads->appOpenReady = true;
  gateway->IsLoadGameSuccess = true;
  int rewarded = 0;
  gateway->community.RateGame([&] { ++rewarded; });
  EXPECT_EQ(rewarded, 1);
  EXPECT_TRUE(gateway->pacing.ShouldSkipAppOpenAd);
  // The advertisement is allowed and ready, so only the skip flag set by RateGame keeps it from
  // showing on return.
  gateway->OnApplicationPause(true);  // the review sheet is up
  gateway->OnApplicationPause(false);
  EXPECT_EQ(Shown("aoa:backtogame_aoa"), 0u);
}
