// Remote configuration as the game starts with it: the desktop client's copy of defaults and
// values kept from the last run, then one fetch whose answer (any status, any body, any
// "retry-after") the service checks against the types of the known keys. Whatever arrives,
// the start finishes, every getter of the gateway answers (the allowed-version list
// included), and the copy kept for the next run reads back as the same values.
//
// Input, cut at NUL bytes: the answer's body, the kept copy (remote_config.json), and the
// answer's kind (first byte: 200, 429 or 500) followed by its "retry-after" value.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "Loopback.h"
#include "engine/device/DeviceClock.h"
#include "engine/net/HttpClient.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeController.h"
#include "services/ConstRemoteConfig.h"
#include "services/DesktopRemoteConfigClient.h"
#include "services/GameFacts.h"
#include "services/RemoteConfig.h"
#include "services/ScriptedAdsAdapter.h"

using namespace rb;

namespace {
fuzz::ScratchDir* gDir;
fuzz::Loopback* gServer;
std::shared_ptr<net::HttpClient> gHttp;
RemoteConfigDefaults* gDefaults;
World* gWorld;

// Every typed getter the game reads its policies through.
void ReadEveryGetter(const GatewayConfig& g) {
  (void)g.IsShowAdsPlay(), (void)g.FirstTime(), (void)g.CanShowInterIngame(), (void)g.CanShowAOA();
  (void)g.FirstAOAIsInter(), (void)g.CanShowBanner(), (void)g.AllowBannerAdaptive(), (void)g.CanShowNativeAds();
  (void)g.InternetRequire(), (void)g.LevelAllowInter(), (void)g.SessionAllowInter();
  (void)g.TotalLevelPlayToShowInter(), (void)g.CountShowAOA(), (void)g.LevelCheckInternet();
  (void)g.rate_game_earn_coin(), (void)g.TimeInterstitial(), (void)g.TimeInterstitialSpam();
  (void)g.TimeShowInterIngame(), (void)g.TimeRefreshBanner(), (void)g.TimeRefreshNative(), (void)g.ammo_multiply();
  (void)g.versionsGame();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  gDir = new fuzz::ScratchDir();
  gServer = new fuzz::Loopback();
  gHttp = std::make_shared<net::HttpClient>(net::HttpClient::Options{.workers = 1});
  gDefaults = new RemoteConfigDefaults(LoadRemoteConfigDefaults());
  if (gDefaults->keys.empty()) fuzz::Broken("the in-app defaults (content/services/remote_config.json) are missing");
  gWorld = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzz::Fields(fuzz::AsText(data, size), 3, '\0');
  const std::string kept = gDir->File("remote_config.json");
  {
    std::ofstream out(kept, std::ios::binary | std::ios::trunc);
    out.write(f[1].data(), static_cast<std::streamsize>(f[1].size()));
  }
  fuzz::Loopback::Reply reply;
  reply.body = std::string(f[0]);
  const uint8_t kind = f[2].empty() ? 0 : static_cast<uint8_t>(f[2][0]);
  reply.status = kind % 3 == 0 ? 200 : kind % 3 == 1 ? 429 : 500;
  if (f[2].size() > 1) {
    std::string retry(f[2].substr(1));
    std::erase_if(retry, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    reply.headers.emplace_back("Retry-After", retry);
  }
  gServer->SetReply(reply);

  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  GameFacts::Get().Reset();
  GameFacts::Get().loadNextScene = [] {};
  device::FakeClock clock(DateTime::Civil(2024, 1, 10, 5, 0, 0), 420, 0);

  DesktopRemoteConfigClient::Options o;
  o.url = gServer->Url("/config");
  o.storagePath = kept;
  o.http = gHttp;
  auto client = std::make_shared<DesktopRemoteConfigClient>(o);
  {
    World& world = *gWorld;
    RemoteConfig* config = nullptr;
    BridgeController* gateway = nullptr;
    {
      BuildScope scope(world);
      GameObject& root = world.CreateObject("Bridge Controller");
      GameObject& a = world.CreateObject("Analytics Manager", &root.transform());
      a.AddComponent<AnalyticsManager>().platform = std::make_shared<MemoryAnalyticsPlatform>();
      gateway = &root.AddComponent<BridgeController>();
      gateway->AdsMediation = std::make_shared<ScriptedAdsAdapter>();
      gateway->country.geoUrl = "";
      gateway->offlineMode = true;
      config = &world.CreateObject("Remote Config").AddComponent<RemoteConfig>();
      config->Remote_Config = client;
      config->defaults = *gDefaults;
    }
    for (int i = 0; i < 20000 && !config->IsLoadDataComplete; ++i) {
      if (i > 10) std::this_thread::sleep_for(std::chrono::microseconds(50));
      clock.Advance(1.0 / 60.0);
      world.Step(1.0f / 60.0f);
      net::PumpMainThread();
    }
    RB_FUZZ_CHECK(config->IsLoadDataComplete, "the start finishes whatever the service answers");
    ReadEveryGetter(gateway->config);  // the start has already applied the allowed-version list
    fuzz::ClearWorld(world);
  }
  net::MainThread().Clear();

  // The next run starts from the kept copy.
  DesktopRemoteConfigClient::Options again = o;
  again.url.clear();
  DesktopRemoteConfigClient next(again);
  RB_FUZZ_CHECK(next.AllValues().size() == client->AllValues().size(), "the kept copy holds every value");
  for (const auto& [k, v] : client->AllValues()) {
    const ConfigValue n = next.GetValue(k);
    RB_FUZZ_CHECK(n.text == v.text && n.source == v.source, k + " = " + v.text + " came back as " + n.text);
  }
  return 0;
}
