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
  std::string refusing = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort());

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
    std::function<int(RequestPacing&, const log::Capture&)> attempts;  // attempts that have failed
  };
  const Case cases[] = {
      {"network time", 3.28,
       [](RequestPacing& f) {
         BuildScope scope(*f.world);
         TimeService& t = f.world->CreateObject("My Time").AddComponent<TimeService>();
         t.isAllowGetTimeOnline = true;
         t.urls = {f.refusing};
       },
       [](RequestPacing&, const log::Capture& cap) { return cap.Count("Time service: no time from"); }},
      {"country", 5,
       [](RequestPacing& f) {
         f.Boot(false, [&f] {
           f.gateway->geoUrl = f.refusing;
           f.gateway->countryRetryDelay = [] { return 5.0f; };
         });
       },
       [](RequestPacing&, const log::Capture& cap) { return cap.Count("ConnectionError: "); }},
      {"connectivity", 15,
       [](RequestPacing& f) {
         BuildScope scope(*f.world);
         auto& m = f.world->CreateObject("Connect Internet Manager").AddComponent<ConnectInternetManager>();
         m.resolver = std::make_shared<net::HostResolver>([](const std::string&) {
           net::ResolveResult r;
           r.error = "Temporary failure in name resolution";
           return r;
         });
         m.hosts = {"one.example"};
         m.wifiQuery = [] { return device::WifiReading{device::WifiState::Enabled, ""}; };
         m.firstCheckDelay = 0;
       },
       [](RequestPacing&, const log::Capture& cap) { return cap.Count("isConnecting: False"); }},  // one a check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    Boot(false);  // a fresh world on the same fixture clock
    log::Capture cap;
    c.start(*this);
    ASSERT_TRUE(FastUntil([&] { return c.attempts(*this, cap) >= 1; }));
    // Half a minute of frames, not a second on the wall: no further attempt.
    for (int i = 0; i < 1800; ++i) FastFrame();
    EXPECT_EQ(c.attempts(*this, cap), 1);
    // Once the delay has passed on the wall, exactly one more.
    clock->Advance(c.delay + 0.05);
    ASSERT_TRUE(FastUntil([&] { return c.attempts(*this, cap) >= 2; }));
    for (int i = 0; i < 300; ++i) FastFrame();
    EXPECT_EQ(c.attempts(*this, cap), 2);
  }
}
