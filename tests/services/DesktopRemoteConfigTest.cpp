// The desktop remote-configuration client against a loopback server: bad answers, wrong
// types, throttling, a slow server, values kept between runs, and real-time changes.
#include "services/ServiceFixture.h"

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"
#include "services/DesktopRemoteConfigClient.h"

using namespace rb;
using rb::nettest::LoopbackServer;
using rb::servicetest::ServiceFixture;
using rb::servicetest::TempDir;

namespace {
// Boots the services with the real desktop client pointed at a loopback HTTP server and checks
// which values the configuration then serves. SetUp gives the server one route per kind of answer,
// BootAt picks a route by its path and waits until loading is complete, and SetBody changes what
// /config answers from then on. The body is shared with the server's handler, which runs on
// another thread, so both sides take the mutex. The storage file lies in the fixture's own
// directory, so several boots within one test see the same saved values.
struct DesktopConfig : ServiceFixture {
  LoopbackServer server;
  TempDir dir;
  std::mutex mu;
  std::string body = R"({"timeIntersitial": 45})";

  void SetUp() override {
    ServiceFixture::SetUp();
    auto& s = server.server();
    s.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu);
      res.set_content(body, "application/json");
    });
    // The text breaks off after the key, so it fails to parse, while /array below parses well and
    // fails only because its top level is not an object.
    s.Get("/invalid", [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"a\": ", "application/json"); });
    s.Get("/array", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1, 2]", "application/json"); });
    s.Get("/throttled", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_header("Retry-After", "120");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
    server.Start();
  }
  void TearDown() override {
    // A handler still held by /slow is let go before the base fixture takes the services down.
    server.Release();
    ServiceFixture::TearDown();
  }
  // A path without a route, such as /missing, gets the server's 404. A failed ASSERT in here ends
  // only this helper, and the calling test goes on.
  void BootAt(const std::string& path, float pollSeconds = 60) {
    DesktopRemoteConfigClient::Options o;
    o.url = path.empty() ? "" : server.Url(path);
    o.storagePath = dir.File("remote_config.json");
    // Keeps the /slow case short: the client gives up after half a second, well inside the limit
    // of 10 passed to RunUntil below.
    o.totalTimeoutSeconds = 0.5f;
    auto desktop = std::make_shared<DesktopRemoteConfigClient>(o);
    desktop->pollSeconds = pollSeconds;
    Boot(true, [&] { config->Remote_Config = desktop; });
    ASSERT_TRUE(RunUntil([&] { return config->IsLoadDataComplete; }, 10, true)) << path;
  }
  void SetBody(std::string b) {
    std::lock_guard<std::mutex> lock(mu);
    body = std::move(b);
  }
};
}  // namespace

TEST_F(DesktopConfig, BadAnswersLeaveTheDefaultsServing) {
  struct Case { const char* path; const char* line; };
  const Case cases[] = {
      {"/invalid", "the answer is not valid JSON"},
      {"/array", "the answer is not a JSON object"},
      {"/throttled", "Fetch throttled until"},
      {"/slow", "Fetch failed for unknown reason"},
      {"/missing", "Fetch failed for unknown reason"},
      {"", "Fetch failed for unknown reason"},  // no address at all
  };
  // All cases share one storage file, so the expected 30 would also fail if a bad answer had left
  // values behind for the next boot.
  for (const Case& c : cases) {
    log::Capture cap;
    BootAt(c.path);
    EXPECT_TRUE(cap.Contains(c.line)) << c.path << "\n" << cap.Text();
    EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 30) << c.path;
    EXPECT_EQ(scenesLoaded > 0, true);
  }
}

TEST_F(DesktopConfig, ValuesOfTheWrongTypeAreRefusedOneByOne) {
  SetBody(R"({"timeIntersitial": "soon", "allowShowBanner": 5, "countPlayToShowInter": 3.5,
              "interIdMAX": "abc", "firstTime": true, "timeShowInterIngame": "80", "newKey": {"a": 1}})");
  log::Capture cap;
  BootAt("/config");
  EXPECT_TRUE(cap.Contains("\"timeIntersitial\" should be a number"));
  EXPECT_TRUE(cap.Contains("\"allowShowBanner\" should be a bool"));
  EXPECT_TRUE(cap.Contains("\"countPlayToShowInter\" should be a whole number"));
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 30);
  EXPECT_TRUE(gateway->config.CanShowBanner());
  // 3.5 is neither rounded nor cut to 3; the default of 2 stays.
  EXPECT_EQ(gateway->config.TotalLevelPlayToShowInter(), 2);
  EXPECT_TRUE(gateway->config.FirstTime());
  EXPECT_FLOAT_EQ(gateway->config.TimeShowInterIngame(), 80);  // a number written as text reads fine
  EXPECT_EQ(config->GetValue("interIdMAX").StringValue(), "abc");
  // An unknown key has no type to be checked against, so an object is kept as compact JSON text,
  // without the space that was sent.
  EXPECT_EQ(config->GetValue("newKey").StringValue(), R"({"a":1})");
}

TEST_F(DesktopConfig, AValueNestedTooDeeplyIsRefusedAndTheRestServes) {
  // Found by fuzzing: writing such a value out as text recursed once per level and
  // overflowed the stack, for an unknown key and for a known key of the wrong type alike.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The deep values stand after and around good syntax, so the whole answer still parses and 45
  // must be read from it.
  SetBody(R"({"timeIntersitial": 45, "newKey": )" + deep + R"(, "allowShowBanner": )" + deep + "}");
  log::Capture cap;
  BootAt("/config");
  // One line for newKey and one for allowShowBanner.
  EXPECT_EQ(cap.Count("nests deeper than"), 2) << cap.Text().substr(0, 2000);
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 45);
  EXPECT_TRUE(gateway->config.CanShowBanner());  // the default stays
  EXPECT_EQ(config->GetValue("newKey").StringValue(), "");
  // Four levels deep: two arrays, an object and an array.
  SetBody(R"({"newKey": [[1, {"a": [2]}]]})");
  BootAt("/config");
  EXPECT_EQ(config->GetValue("newKey").StringValue(), R"([[1,{"a":[2]}]])") << "ordinary nesting is kept";
}

TEST_F(DesktopConfig, ValuesAreKeptForTheNextRun) {
  BootAt("/config");
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 45);
  // The file written by the first boot is the only source of 45 here; without it the default of 30
  // would serve.
  BootAt("");  // no network next time
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 45);
  EXPECT_TRUE(std::filesystem::exists(dir.File("remote_config.json")));
}

TEST_F(DesktopConfig, AChangedKeyOnTheServerReachesItsSubscriberWhileTheGameRuns) {
  BootAt("/config", 1);
  std::vector<std::string> calls;
  config->AddChangeConfig("timeIntersitial", MakeConfigListener([&](const std::string& k) { calls.push_back(k); }));
  // Longer than the poll interval of one second, so an unchanged answer has time to come back and
  // must notify nobody.
  Run(1.5, true);
  EXPECT_TRUE(calls.empty());
  SetBody(R"({"timeIntersitial": 12})");
  ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }, 5, true));
  // Subscribers get the key in upper case, whatever spelling they or the server used.
  EXPECT_EQ(calls, std::vector<std::string>{"TIMEINTERSITIAL"});
  EXPECT_FLOAT_EQ(gateway->config.TimeInterstitial(), 12);
}
