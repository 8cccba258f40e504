// The banner: requested and withdrawn as the configuration allows.
#include "services/ServiceFixture.h"

using namespace rb;
using rb::servicetest::GatewayFixture;

namespace {
using Banner = GatewayFixture;
}  // namespace

// Two configurations in one test: with the adaptive kind switched off, the banner goes out as a
// standard one and counts as loaded until it is hidden.
TEST_F(Banner, TheBannerFollowsTheConfiguration) {
  Start({{"allowBannerAdaptive", false}});
  gateway->banner.ShowBanner(true, true);
  EXPECT_EQ(ads->calls, std::vector<std::string>{"banner:top,standard"});
  EXPECT_TRUE(gateway->banner.CanShowBannerLoaded);
  EXPECT_FALSE(gateway->banner.CanShowAdaptiveBannerLoaded);
  EXPECT_EQ(gateway->banner.GetBannerHeightInPixels(), 50);
  gateway->banner.HideBanner();
  EXPECT_FALSE(gateway->banner.CanShowBannerLoaded);

  // The first half left a request in the call list, so the empty list expected below relies on
  // Start beginning anew.
  Start({{"allowShowBanner", false}});
  log::Capture cap;
  gateway->banner.ShowBanner();
  EXPECT_TRUE(cap.Contains("Not Allow Show Banner!"));
  EXPECT_TRUE(ads->calls.empty());
}
