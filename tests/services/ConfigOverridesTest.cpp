// Developer overrides of the remote configuration: each key's value and where it comes
// from (default, fetched, stored), the override winning over both and read by the game's
// getters, refused when it is not of the key's type, told to subscribers, and gone again
// at a reset; a damaged stored override is deleted at the next start.
#include "services/ServiceFixture.h"

#include "services/ConfigOverrides.h"

using namespace rb;
using rb::servicetest::ServiceFixture;
namespace co = rb::configoverride;

namespace {

struct Overrides : ServiceFixture {
  const co::Entry& EntryOf(const std::vector<co::Entry>& all, const std::string& key) {
    for (const co::Entry& e : all) {
      if (e.key == key) return e;
    }
    ADD_FAILURE() << "no entry " << key;
    static const co::Entry none;
    return none;
  }
};

}  // namespace

TEST_F(Overrides, EachKeyShowsItsSourceAndAnOverrideWinsUntilReset) {
  Remote({{"timeIntersitial", 8}});
  Boot();
  ASSERT_TRUE(RunUntil([&] { return config->IsLoadDataComplete; }, 5));
  const auto before = co::Entries(*config);
  EXPECT_EQ(EntryOf(before, "timeIntersitial").source, co::Source::Fetched);
  EXPECT_EQ(EntryOf(before, "timeIntersitial").value, "8");
  EXPECT_EQ(EntryOf(before, "countPlayToShowInter").source, co::Source::Default);
  EXPECT_EQ(EntryOf(before, "countPlayToShowInter").type, ConfigType::Integer);
  for (const co::Entry& e : before) EXPECT_NE(e.key, RemoteConfig::kVersionKey);  // the service's own

  std::vector<std::string> told;
  config->AddChangeConfig("timeIntersitial", MakeConfigListener([&](const std::string& k) { told.push_back(k); }));
  log::Capture cap;
  struct Case {
    const char* key;
    const char* text;
    const char* kept;  // nothing: refused
  };
  for (const Case& c : {Case{"timeIntersitial", "12.5", "12.5"}, Case{"countPlayToShowInter", " 5 ", "5"},
                        Case{"allowShowBanner", "off", "false"}, Case{"aoaIdMAX", "unit-7", "unit-7"},
                        Case{"countPlayToShowInter", "lots", nullptr}, Case{"allowShowBanner", "maybe", nullptr},
                        Case{"DefaultConfig_Ver", "9", nullptr}, Case{"noSuchKey", "1", nullptr}}) {
    std::string why;
    EXPECT_EQ(co::Set(*config, c.key, c.text, &why), c.kept != nullptr) << c.key << " " << c.text;
    if (!c.kept) {
      EXPECT_FALSE(why.empty()) << c.key;
      continue;
    }
    const co::Entry& e = EntryOf(co::Entries(*config), c.key);
    EXPECT_EQ(e.source, co::Source::Stored) << c.key;
    EXPECT_EQ(e.value, c.kept) << c.key;
  }
  // The game reads the overrides, whatever the case of the key it asks for.
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 12.5f);
  EXPECT_EQ(gateway->config.TotalLevelPlayToShowInter(), 5);
  EXPECT_FALSE(gateway->config.CanShowBanner());
  EXPECT_EQ(config->GetValue("AOAIDMAX").text, "unit-7");
  EXPECT_TRUE(config->ContainsKey("aoaIdMAX"));  // the service never sent it
  EXPECT_EQ(told, std::vector<std::string>{"TIMEINTERSITIAL"});
  EXPECT_EQ(cap.Count("(developer override"), 4);
  EXPECT_EQ(store().GetString("ConfigOverride_timeIntersitial"), "12.5");  // in the profile...
  EXPECT_EQ(client->GetValue("timeIntersitial").text, "8");                // ...not in the fetched values

  co::Reset(*config, "timeIntersitial");
  EXPECT_EQ(EntryOf(co::Entries(*config), "timeIntersitial").source, co::Source::Fetched);
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 8);
  EXPECT_EQ(told.size(), 2u);
  co::ResetAll(*config);
  EXPECT_EQ(co::Count(*config), 0);
  EXPECT_EQ(EntryOf(co::Entries(*config), "allowShowBanner").source, co::Source::Default);
  EXPECT_TRUE(gateway->config.CanShowBanner());
}

TEST_F(Overrides, AStoredOverrideSurvivesARestartAndADamagedOneIsDeleted) {
  Boot();
  ASSERT_TRUE(co::Set(*config, "countShowAOA", "3"));
  store().SetString("ConfigOverride_timeIntersitialSpam", "soon");  // not a number
  store().SetInt("ConfigOverride_levelCheckInternet", 4);           // not written by the screen
  log::Capture cap;
  Boot();
  EXPECT_EQ(gateway->config.CountShowAOA(), 3);
  EXPECT_TRUE(cap.Contains("countShowAOA = 3 (developer override in force"));
  EXPECT_TRUE(cap.Contains("override of timeIntersitialSpam is not a valid real; it is deleted"));
  EXPECT_FALSE(store().HasKey("ConfigOverride_timeIntersitialSpam"));
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitialSpam(), 15);
  EXPECT_EQ(gateway->config.LevelCheckInternet(), 0);
}
