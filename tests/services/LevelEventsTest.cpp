// The gateway's analytics operations: level events with their once-per-level keys,
// currency events and the user properties.
#include "services/ServiceFixture.h"

#include "engine/device/DeviceInfo.h"

using namespace rb;
using rb::servicetest::ServiceFixture;

namespace {
// Calls the gateway's analytics operations and reads back, in sending order, what reached the
// scripted platform. Starting or completing a level also writes a key to the store, and that key
// decides whether the numbered event goes out and under which name. Nothing would be sent straight
// away without the two switches in SetUp, so a test that boots again has to set them again.
struct LevelEvents : ServiceFixture {
  void SetUp() override {
    ServiceFixture::SetUp();
    // Boots without the remote configuration, whose start would otherwise turn on the two switches
    // below.
    Boot(false);
    gateway->IsCheckFirebase = true;
    analytics->SetAnalyticsCollection(true);
  }
  // The parameter must be stored as int64_t, since std::get throws for any other type held in the
  // variant.
  int64_t Level(size_t i, const char* name = "level") const {
    return std::get<int64_t>(platform->events[i].Find(name)->value);
  }
};
}  // namespace

TEST_F(LevelEvents, StartsRetriesWinsAndLosses) {
  // The first start sends start_level and level_start_0007; the second finds the stored key and
  // sends level_retry_0007 instead. A second win sends win_level alone, and a loss has no numbered
  // event. The level is padded to four digits in event names but not in the store's keys.
  gateway->events.LogLevelStartWithParameter(7);
  gateway->events.LogLevelStartWithParameter(7);
  gateway->events.LogLevelCompleteWithParameter(7);
  gateway->events.LogLevelCompleteWithParameter(7);
  gateway->events.LogLevelFailWithParameter(7);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"start_level", "level_start_0007", "start_level", "level_retry_0007",
                                              "win_level", "level_complete_0007", "win_level", "lose_level"}));
  EXPECT_EQ(Level(0), 7);
  EXPECT_EQ(store().GetInt("playlevel_7"), 1);
  EXPECT_EQ(store().GetInt("winlevel_7"), 1);

  // The once-per-level keys outlive the run.
  Boot(false);
  gateway->IsCheckFirebase = true;
  analytics->SetAnalyticsCollection(true);
  // Drops the events of the first run, so the list below holds only what the second one sends.
  platform->events.clear();
  gateway->events.LogLevelStartWithParameter(7);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"start_level", "level_retry_0007"}));
}

TEST_F(LevelEvents, OnlyTheFirstFiftyLevelsAreLogged) {
  // 51 is the first level past the limit. The queue is checked as well as the platform, to tell an
  // event that was dropped from one merely waiting, and no key may be stored either.
  gateway->events.LogLevelStartWithParameter(51);
  gateway->events.LogLevelCompleteWithParameter(51);
  gateway->events.LogLevelFailWithParameter(51);
  gateway->events.LogLevelStartWithParameter("boss", 51);
  EXPECT_TRUE(platform->events.empty());
  EXPECT_TRUE(analytics->eventQueue.empty());
  EXPECT_FALSE(store().HasKey("playlevel_51"));
  EXPECT_FALSE(store().HasKey("playlevel_boss51"));
  gateway->events.LogLevelStartWithParameter(50);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"start_level", "level_start_0050"}));
}

TEST_F(LevelEvents, NamedGameVariants) {
  gateway->events.LogLevelStartWithParameter("boss", 3);
  gateway->events.LogLevelStartWithParameter("boss", 3);
  gateway->events.LogLevelCompleteWithParameter("boss", 3);
  gateway->events.LogLevelCompleteWithParameter("boss", 3);
  // The named loss is level_fail_boss, not the plain lose_level with a suffix.
  gateway->events.LogLevelFailWithParameter("boss", 3);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"start_level_boss", "level_start_boss_0003", "start_level_boss",
                                              "level_retry_boss_0003", "win_level_boss", "level_complete_boss_0003",
                                              "win_level_boss", "level_fail_boss"}));
  EXPECT_EQ(Level(0, "level_boss"), 3);
  // The two keys are spelled differently: the start key joins name and number directly, the win
  // key puts an underscore between them. Changing either spelling would make levels already stored
  // count as new.
  EXPECT_EQ(store().GetInt("playlevel_boss3"), 1);
  EXPECT_EQ(store().GetInt("winlevel_boss_3"), 1);
}

TEST_F(LevelEvents, CurrencyEventsAndUserProperties) {
  gateway->events.LogSpendCurrency("coin", 250, "weapon_3");
  gateway->events.LogEarnCurrency("coin", 40, "endgame");
  // Taken after both events are logged, so nothing is added to the list while the reference is in
  // use.
  const auto& spend = platform->events[0];
  EXPECT_EQ(spend.name, "spend_virtual_currency");
  EXPECT_EQ(std::get<std::string>(spend.Find("virtual_currency_name")->value), "coin");
  EXPECT_EQ(std::get<int64_t>(spend.Find("value")->value), 250);
  EXPECT_EQ(std::get<std::string>(spend.Find("item_name")->value), "weapon_3");
  EXPECT_EQ(std::get<std::string>(platform->events[1].Find("source")->value), "endgame");

  // Properties set while booting would otherwise stand before the expected ones.
  platform->properties.clear();
  gateway->events.SetPropertyRetentionDay("2");
  gateway->events.SetPropertyDayPlayed("5");
  gateway->events.SetPropertyPayPlayed("free");
  gateway->events.SetPropertyLevel("12");
  gateway->events.SetPropertyAppVersion();
  gateway->events.SetPropertyCoinSpend("900");
  gateway->events.SetPropertyCoinEarn("1200");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"retent_type", "2"},  {"days_playing", "5"},  {"paying_type", "free"}, {"level_reach", "12"},
      {"app_version", device::AppVersion()}, {"total_spent", "900"}, {"total_earn", "1200"}};
  // The comparison is of whole lists, so the order of the calls above counts as well as the names.
  EXPECT_EQ(platform->properties, expected);
}
