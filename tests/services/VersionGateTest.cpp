// The allowed-version gate the first handled fetch applies.
#include "services/ServiceFixture.h"

#include "engine/device/DeviceInfo.h"

using namespace rb;
using rb::servicetest::GatewayFixture;

namespace {
using AllowedVersions = GatewayFixture;
}  // namespace

TEST_F(AllowedVersions, TheAllowedVersionListGatesTheGame) {
  struct Case { const char* app; bool blocked; };
  // The list is matched by whole version: "1.0" begins both entries yet is blocked. Start leaves
  // GameFacts as it was, so 1.0.4, run right after a blocked case, passes only if the start lifts
  // the block.
  for (const Case c : {Case{"1.0.2", true}, Case{"1.0.4", false}, Case{"1.0.3", false}, Case{"1.0", true}}) {
    device::SetAppVersion(c.app);
    Start({{"versionsGame", "1.0.3-1.0.4"}});
    EXPECT_EQ(GameFacts::Get().UiInputBlocked(), c.blocked) << c.app;
    ASSERT_TRUE(gateway->versionGate.objUpdateGame) << c.app;
    EXPECT_EQ(gateway->versionGate.objUpdateGame->activeSelf(), c.blocked) << c.app;
  }
  device::SetAppVersion("1.0.2");
  // The last case, "1.0", left the input blocked.
  GameFacts::Get().SetUiInputBlocked(false);
  Start({{"versionsGame", "  "}});  // a blank list gates nothing
  EXPECT_FALSE(GameFacts::Get().UiInputBlocked());
  EXPECT_FALSE(gateway->versionGate.objUpdateGame);
  // TearDown does not touch the app version.
  device::SetAppVersion("0.1.0");
}
