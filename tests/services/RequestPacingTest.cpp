// Retries against the outside world are paced by the clock on the wall. A headless run
// steps its frames far faster than real time (and a minimised window steps them with no
// time at all), so a retry paced by the frames' time would hammer a refusing server.
#include "services/ServiceFixture.h"

#include "engine/net/HostResolver.h"
#include "engine/net/LoopbackServer.h"
#include "meta/time/TimeService.h"
#include "services/ConnectInternetManager.h"

using namespace rb;
using rb::servicetest::ServiceFixture;

namespace {

struct RequestPacing : ServiceFixture {
  // A service that answers every request with a failure, counting them.
  nettest::LoopbackServer failing;
  std::atomic<int> resolutions{0};  // names the connectivity check asked of the resolver

  void SetUp() override {
    ServiceFixture::SetUp();
    failing.server().Get("/", [this](const httplib::Request&, httplib::Response& res) {
      ++failing.hits;
      res.status = 503;
    });
    failing.Start();
  }

  // A frame of 1/60 s of game and world real time while the device clock stands still;
  // the short sleep gives the refused answers time to come back.
  void FastFrame() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    input.BeginFrame();
    world->Step(1.0f / 60.0f);
    net::PumpMainThread();
  }
  bool FastUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) FastFrame();
    return done();
  }
};

}  // namespace

TEST_F(RequestPacing, RetriesWaitOutTheirDelayOnTheWallClockNotInFrames) {
  struct Case {
    const char* service;
    double delay;  // wall-clock seconds between two attempts
    std::function<void(RequestPacing&)> start;
    std::function<int(RequestPacing&)> attempts;  // attempts the service has seen
  };
  const Case cases[] = {
      {"network time", 3.28,
       [](RequestPacing& f) {
         BuildScope scope(*f.world);
         TimeService& t = f.world->CreateObject("My Time").AddComponent<TimeService>();
         t.isAllowGetTimeOnline = true;
         t.urls = {f.failing.Url("/")};
       },
       [](RequestPacing& f) { return f.failing.hits.load(); }},
      {"country", 5,
       [](RequestPacing& f) {
         f.Boot(false, [&f] {
           f.gateway->country.geoUrl = f.failing.Url("/");
           f.gateway->country.countryRetryDelay = [] { return 5.0f; };
         });
       },
       [](RequestPacing& f) { return f.failing.hits.load(); }},
      {"connectivity", 15,
       [](RequestPacing& f) {
         BuildScope scope(*f.world);
         auto& m = f.world->CreateObject("Connect Internet Manager").AddComponent<ConnectInternetManager>();
         m.resolver = std::make_shared<net::HostResolver>([&f](const std::string&) {
           ++f.resolutions;
           net::ResolveResult r;
           r.error = "Temporary failure in name resolution";
           return r;
         });
         m.hosts = {"one.example"};
         m.wifiQuery = [] { return device::WifiReading{device::WifiState::Enabled, ""}; };
         m.firstCheckDelay = 0;
       },
       // A check asks for the name ten times over; a partly done one counts as begun.
       [](RequestPacing& f) { return (f.resolutions.load() + 9) / 10; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    Boot(false);  // a fresh world on the same fixture clock
    failing.hits = 0;
    resolutions = 0;
    c.start(*this);
    ASSERT_TRUE(FastUntil([&] { return c.attempts(*this) >= 1; }));
    // Half a minute of frames, not a second on the wall: no further attempt.
    for (int i = 0; i < 1800; ++i) FastFrame();
    EXPECT_EQ(c.attempts(*this), 1);
    // Once the delay has passed on the wall, exactly one more.
    clock->Advance(c.delay + 0.05);
    ASSERT_TRUE(FastUntil([&] { return c.attempts(*this) >= 2; }));
    for (int i = 0; i < 300; ++i) FastFrame();
    EXPECT_EQ(c.attempts(*this), 2);
  }
}
