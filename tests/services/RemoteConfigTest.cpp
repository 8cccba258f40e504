// Remote configuration: the start sequence, versioned defaults, typed values and per-key
// subscriptions, with a scripted client.
#include "services/ServiceFixture.h"

using namespace rb;
using rb::servicetest::LevelCount;
using rb::servicetest::ServiceFixture;

namespace {
// Boots the remote configuration with a scripted client and checks what the getters, the store and
// the subscribers then see. Remote sets the client's answers, so it comes before the boot or the
// poll that is to fetch them. The store and the client live through several boots of one test,
// which therefore act as successive runs of the game. BootWithVersion sets the version of the
// in-app defaults, which is weighed against the stored one to decide whether they are pushed
// again.
struct Config : ServiceFixture {
  void BootWithVersion(int version) {
    Boot(true, [&] {
      config->defaults = LoadRemoteConfigDefaults();
      // The version is set in both places, the list of defaults and the component, so that they
      // agree.
      config->defaults.version = version;
      config->DefaultConfig_Ver = version;
    });
  }
};
}  // namespace

TEST_F(Config, TheStartReadiesAnalyticsAndFlushesWhatWaited) {
  // Booted without the configuration, so the event logged next has to wait in the queue.
  Boot(false);
  analytics->LogGameEvent("queued_before_start");
  log::Capture cap;
  {
    BuildScope scope(*world);
    config = &world->CreateObject("Remote Config").AddComponent<RemoteConfig>();
    // The client is assigned inside the build scope, before the first frame runs the component.
    config->Remote_Config = client;
  }
  Run(0.2);
  EXPECT_TRUE(gateway->IsCheckFirebase);
  EXPECT_TRUE(gateway->AllowAnalyticCollection);
  EXPECT_TRUE(analytics->isAnalyticsEnabled);
  EXPECT_EQ(analytics->GetConfigData("countPlayToShowInter"), "2");
  EXPECT_TRUE(cap.Contains("Ready Analytics Collection!"));
  // The waiting event goes out first, ahead of the app_open that the start itself sends.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"queued_before_start", "app_open"}));
  EXPECT_EQ(platform->userId.size(), 32u);
  EXPECT_TRUE(config->IsLoadDataComplete);  // the scripted fetch fails: the defaults serve
  EXPECT_TRUE(cap.Contains("Fetch failed for unknown reason"));
  EXPECT_EQ(scenesLoaded, 1);
}

TEST_F(Config, AFailedDependencyCheckQuits) {
  client->dependencyStatus = DependencyStatus::UnavailableMissing;
  int quits = 0;
  // Replaced by a counter, so that the quit can be seen without ending the test process.
  GameFacts::Get().quitApplication = [&] { ++quits; };
  log::Capture cap;
  Boot();
  EXPECT_TRUE(cap.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(gateway->IsCheckFirebase);
  // Loading is never reported as complete, so the game does not go on with the defaults as it does
  // after a failed fetch.
  EXPECT_FALSE(config->IsLoadDataComplete);
}

TEST_F(Config, DefaultsArePushedOncePerVersion) {
  log::Capture first;
  BootWithVersion(3);
  EXPECT_TRUE(first.Contains("Set Defaults Async:"));
  EXPECT_TRUE(first.Contains("FirebaseRemoteConfig.SetDefaultsAsync Done!"));
  EXPECT_EQ(store().GetInt("DefaultConfig_Ver"), 3);
  EXPECT_EQ(config->GetValue("countPlayToShowInter").LongValue(), 2);
  EXPECT_EQ(config->GetValue("DefaultConfig_Ver").LongValue(), 3);
  EXPECT_EQ(config->GetValue("ammo_multiply").DoubleValue(), 0);  // no in-app default, nothing fetched
  EXPECT_FLOAT_EQ(gateway->config.ammo_multiply(), 0);

  log::Capture second;
  BootWithVersion(3);
  // The stored version is already 3, so the push is skipped, and the value read below must have
  // been kept from the first run.
  EXPECT_FALSE(second.Contains("Set Defaults Async:"));
  EXPECT_EQ(config->GetValue("countPlayToShowInter").LongValue(), 2);  // still there from the first run
}

TEST_F(Config, AFetchedVersionBecomesTheNewDefaults) {
  BootWithVersion(3);
  // Version 4 is above the built-in 3, so the fetched values become the defaults and 4 is stored.
  // That includes extraKey, which the later offline boot still finds.
  Remote({{"DefaultConfig_Ver", 4}, {"timeIntersitial", 45}, {"ammo_multiply", 1.5}, {"extraKey", "x"}});
  log::Capture cap;
  BootWithVersion(3);
  EXPECT_TRUE(cap.Contains("4 | 4 | 3"));
  EXPECT_TRUE(cap.Contains("Overwrite FirebaseRemoteConfig.SetDefaultsAsync Done!"));
  EXPECT_EQ(store().GetInt("DefaultConfig_Ver"), 4);
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 45);
  EXPECT_FLOAT_EQ(gateway->config.ammo_multiply(), 1.5f);

  // Offline next time: the values seen last serve as defaults.
  client->answers.clear();
  log::Capture offline;
  // The built-in version is 3 again while the store holds 4. The older defaults must not replace
  // the newer ones, or 45 would be lost.
  BootWithVersion(3);
  EXPECT_TRUE(offline.Contains("Fetch failed for unknown reason"));
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 45);
  EXPECT_EQ(config->GetValue("extraKey").StringValue(), "x");

  // The same version again changes no defaults.
  Remote({{"DefaultConfig_Ver", 4}, {"timeIntersitial", 50}});
  log::Capture again;
  BootWithVersion(3);
  EXPECT_FALSE(again.Contains("Overwrite"));
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 50);  // active now, not a default
}

TEST_F(Config, AFetchedWholeNumberBeyondSixtyFourBitsStopsAtTheEnds) {
  // Found by fuzzing: a whole number written as 1e300 reached an undefined conversion.
  Remote({{"DefaultConfig_Ver", 1e300}, {"countShowAOA", -1e300}});
  BootWithVersion(1);
  EXPECT_TRUE(config->IsLoadDataComplete);
  // 1e300 is far above the largest int64_t, about 9.2e18, so the value stops at that end, and the
  // negative one stops at the other.
  EXPECT_EQ(config->GetValue("DefaultConfig_Ver").LongValue(), INT64_MAX);
  EXPECT_EQ(config->GetValue("countShowAOA").LongValue(), INT64_MIN);
}

TEST_F(Config, KeysAreFoundWhateverTheirCase) {
  Boot();
  EXPECT_TRUE(config->ContainsKey("ALLOWSHOWBANNER"));
  EXPECT_TRUE(config->GetValue("ALLOWSHOWBANNER").BooleanValue());
  // The scripted fetch brings nothing here, so the value is marked as coming from the defaults.
  EXPECT_EQ(config->GetValue("allowshowbanner").source, ValueSource::DefaultValue);
  EXPECT_FALSE(config->ContainsKey("noSuchKey"));
  // An unknown key reads as empty text marked StaticValue rather than as an error.
  EXPECT_EQ(config->GetValue("noSuchKey").StringValue(), "");
  EXPECT_EQ(config->GetValue("noSuchKey").source, ValueSource::StaticValue);
}

TEST_F(Config, SubscriptionsAreUpperCasedAndNeverDoubled) {
  Boot();
  std::vector<std::string> calls;
  // Kept in a variable because the same listener has to be passed again, for the duplicate and for
  // the removal.
  ConfigListener cb = MakeConfigListener([&](const std::string& k) { calls.push_back(k); });
  config->AddChangeConfig("timeIntersitial", cb);
  config->AddChangeConfig("timeIntersitial", cb);
  // The count is checked before operator[] is used, since that would itself create a missing key.
  ASSERT_EQ(config->OnNewConfig.count("TIMEINTERSITIAL"), 1u);
  EXPECT_EQ(config->OnNewConfig["TIMEINTERSITIAL"].size(), 1u);
  {
    LevelCount lines;
    // Called directly with the server's spelling; the keys are put in upper case before the
    // subscribers are looked up.
    config->ActiveConfig({"timeIntersitial", "allowShowBanner"});
    EXPECT_EQ(calls, std::vector<std::string>{"TIMEINTERSITIAL"});
    EXPECT_EQ(lines[LogLevel::Warning], 1);  // nobody follows allowShowBanner
  }

  // Removing the one callback leaves the key followed by nobody.
  config->RemoveChangeConfig("TimeIntersitial", cb);
  // The key stays with an empty list, so the next change to it warns just as for a key nobody ever
  // followed.
  ASSERT_EQ(config->OnNewConfig.count("TIMEINTERSITIAL"), 1u);
  EXPECT_TRUE(config->OnNewConfig["TIMEINTERSITIAL"].empty());
  {
    LevelCount lines;
    config->ActiveConfig({"timeIntersitial"});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(lines[LogLevel::Warning], 1);
  }
  // Without a callback the whole key goes; a second time there is nothing to remove.
  config->RemoveChangeConfig("timeIntersitial");
  EXPECT_EQ(config->OnNewConfig.count("TIMEINTERSITIAL"), 0u);
  {
    LevelCount lines;
    config->RemoveChangeConfig("timeIntersitial");
    EXPECT_EQ(lines[LogLevel::Warning], 1);
  }
  // A subscription needs a key and a callback.
  LevelCount lines;
  config->AddChangeConfig("", cb);
  config->AddChangeConfig("x", nullptr);
  EXPECT_EQ(config->OnNewConfig.count(""), 0u);
  EXPECT_EQ(config->OnNewConfig.count("X"), 0u);
  // One warning for each refused call, and neither leaves a key behind.
  EXPECT_EQ(lines[LogLevel::Warning], 2);
}

TEST_F(Config, RealTimeChangesReachTheSubscribers) {
  Remote({{"timeIntersitial", 30}});
  client->pollSeconds = 2;
  Boot();
  std::vector<std::string> calls;
  // Added after the boot, so changes from the first load are not among the recorded calls.
  config->AddChangeConfig("timeIntersitial", MakeConfigListener([&](const std::string& k) { calls.push_back(k); }));
  // Longer than the poll interval of 2 s, so at least one fetch brings back the same value.
  Run(3);
  EXPECT_TRUE(calls.empty());  // nothing changed
  Remote({{"timeIntersitial", 20}});
  log::Capture cap;
  Run(3);
  EXPECT_EQ(calls, std::vector<std::string>{"TIMEINTERSITIAL"});
  // The log keeps the server's spelling, while the subscriber gets the key in upper case.
  EXPECT_TRUE(cap.Contains("Updated keys: timeIntersitial"));
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 20);
}

TEST_F(Config, AFetchThatNeverEndsDoesNotHoldTheStartForever) {
  // Holds the scripted fetch open, so the boot returns with loading still incomplete.
  client->hold = true;
  Boot(true, [&] { config->pendingFetchLimitSeconds = 3; });
  // A second caller meets the fetch in flight.
  bool secondDone = false;
  client->Fetch(0, [&](FetchOutcome) { secondDone = true; });
  EXPECT_FALSE(config->IsLoadDataComplete);
  // Ending the one held fetch answers both callers: the start, which completes loading, and the
  // second Fetch made meanwhile.
  client->Release();
  Run(0.1);
  EXPECT_TRUE(secondDone);
  EXPECT_TRUE(config->IsLoadDataComplete);
}
