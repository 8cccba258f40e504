// The country check against a loopback geolocation service: bad answers are retried until
// a good one is kept.
#include "services/ServiceFixture.h"

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"

using namespace rb;
using rb::nettest::LoopbackServer;
using rb::servicetest::ServiceFixture;

namespace {
// A local server answers by request number, so one boot meets a cut-off JSON text, a refusal, an
// HTTP 500 and then a good answer. BootWithGeo points the country check at it; the queries list
// records what was asked and serves as the counter.
struct Country : ServiceFixture {
  LoopbackServer server;
  // The handler runs on the server's threads while the tests read the list from their own, so both
  // sides take this lock.
  std::mutex mu;
  std::vector<std::string> queries;

  void SetUp() override {
    ServiceFixture::SetUp();
    server.server().Get("/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu);
      queries.push_back(req.get_param_value("fields"));
      // The request has just been added, so the first one sees a size of 1.
      switch (queries.size()) {
        case 1: res.set_content("{\"success\": tru", "application/json"); break;
        case 2: res.set_content(R"({"success": false, "message": "reserved range"})", "application/json"); break;
        case 3: res.status = 500; break;
        default: res.set_content(R"({"success": true, "country": "Viet Nam", "country_code": "VN"})", "application/json");
      }
    });
    server.Start();
  }
  void BootWithGeo() {
    Boot(false, [&] {
      gateway->country.geoUrl = server.Url("/");
      // A short delay lets the three failures and the good answer fit into the ten seconds the
      // test waits.
      gateway->country.countryRetryDelay = [] { return 0.1f; };
    });
  }
};
}  // namespace

TEST_F(Country, BadAnswersAreRetriedUntilOneNamesTheCountry) {
  log::Capture cap;
  BootWithGeo();
  // The stored key marks the end of the retries, because a bad answer saves nothing.
  ASSERT_TRUE(RunUntil([&] { return store().HasKey("MyCountry"); }, 10, true));
  EXPECT_EQ(store().GetString("MyCountry"), "VN-Viet Nam");
  EXPECT_EQ(gateway->country.countryCode, "VN");
  // Locked after the wait; holding it earlier would block the handler and no answer would arrive.
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_EQ(queries.size(), 4u);
  EXPECT_EQ(queries[0], "success,country,country_code");
  EXPECT_TRUE(cap.Contains("CheckCountry Fail: the answer is not a JSON object"));
  EXPECT_TRUE(cap.Contains("CheckCountry Fail: success is false"));
  EXPECT_TRUE(cap.Contains("?fields=success,country,country_code: HTTP Error: HTTP 500"));
}

TEST_F(Country, AKnownCountryIsNotAskedAgain) {
  // Stored before the boot, in the form code, dash, name; the code DE is read back from it.
  store().SetString("MyCountry", "DE-Germany");
  BootWithGeo();
  Run(1, true);
  EXPECT_EQ(gateway->country.countryCode, "DE");
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_TRUE(queries.empty());
}

TEST_F(Country, AServiceThatCannotBeReachedIsAConnectionError) {
  log::Capture cap;
  Boot(false, [&] {
    gateway->country.geoUrl = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort());
    gateway->country.countryRetryDelay = [] { return 0.1f; };
  });
  // A second error shows that a refused connection is retried like a bad answer.
  ASSERT_TRUE(RunUntil([&] { return cap.Count("ConnectionError: ") >= 2; }, 10, true));
  EXPECT_FALSE(store().HasKey("MyCountry"));
}

// Uses the plain fixture with its own server, since the answers differ from the scripted four.
TEST_F(ServiceFixture, AnAnswerNestedDeeplyIsRefusedLikeAnyBadOne) {
  // Found by fuzzing: a list given as the country code was written out as text, which
  // recursed once per level of nesting and overflowed the stack.
  LoopbackServer server;
  std::atomic<int> asked{0};
  server.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The first request gets 200000 nested lists as the country code, later ones the good answer,
    // so a stored country proves that the check survived and asked again.
    res.set_content(++asked == 1 ? R"({"success": true, "country": "Viet Nam", "country_code": )" + deep + "}"
                                 : R"({"success": true, "country": "Viet Nam", "country_code": "VN"})",
                    "application/json");
  });
  server.Start();
  log::Capture cap;
  Boot(false, [&] {
    gateway->country.geoUrl = server.Url("/");
    gateway->country.countryRetryDelay = [] { return 0.1f; };
  });
  ASSERT_TRUE(RunUntil([&] { return store().HasKey("MyCountry"); }, 10, true));
  EXPECT_TRUE(cap.Contains("country or country_code missing")) << cap.Text().substr(0, 2000);
  EXPECT_EQ(store().GetString("MyCountry"), "VN-Viet Nam");
}
