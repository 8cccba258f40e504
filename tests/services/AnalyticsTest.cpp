// The analytics queue, the naming rules and the parameter rules.
#include "services/ServiceFixture.h"

#include "services/AdsEvent.h"
#include "services/AnalyticsNames.h"

using namespace rb;
using rb::servicetest::LevelCount;
using rb::servicetest::ServiceFixture;

namespace {
// Runs the analytics manager against a recording platform, a clock the test moves and the profile
// store, and checks what is sent, queued, cached and logged. Until collection is enabled, events
// wait in a queue that is also saved to the store; enabling sends them in order with their
// original times, and later calls go straight out. Names are checked before an event is sent or
// queued, and parameters are fitted to the platform's rules. A second Start builds a new manager
// over the same store, as the next run of the game would.
struct Analytics : ServiceFixture {
  bool ready = false;
  // The analytics manager alone; the platform turns ready when the test says so.
  void Start() {
    // Replacing the world destroys the previous manager, so the pointer is taken afresh on the
    // next line. One kept from before a second Start would dangle.
    world = std::make_unique<World>();
    analytics = &world->CreateObject("Analytics Manager").AddComponent<AnalyticsManager>();
    analytics->platform = platform;
    // Reads the member at the time of the call, so a test can flip it after Start.
    analytics->isPlatformReady = [this] { return ready; };
  }
  void Enable() {
    // Raised first, because enabling collection sets a user property, and properties need a ready
    // platform.
    ready = true;
    analytics->SetAnalyticsCollection(true);
  }
  // Needs at least one sent event: back() on an empty vector is undefined.
  const MemoryAnalyticsPlatform::Event& Last() const { return platform->events.back(); }
  static std::string Text(const AnalyticsParameter* p) { return p ? std::get<std::string>(p->value) : "<none>"; }
};
}  // namespace

TEST_F(Analytics, EventsBeforeTheFirstRunEndsWaitAndKeepTheirTime) {
  Start();
  log::Capture cap;
  analytics->LogGameEvent("Tutorial_Done", "step", "3");
  EXPECT_TRUE(cap.Contains("[QUEUE] tutorial_done | placement:  | errorMsg:  | Count: 1"));
  // Saved at once with the queueing, so the event survives if the run ends before the platform is
  // ready.
  EXPECT_TRUE(cap.Contains("[SAVE] Cached 1 events"));
  EXPECT_TRUE(store().HasKey("ANALYTICS_EVENT_CACHE"));
  EXPECT_TRUE(platform->events.empty());

  // The next run, two hours later, finds it in the store.
  clock->Advance(7200);
  Start();
  EXPECT_TRUE(cap.Contains("[LOAD] Loaded 1 cached events"));
  // The platform is still not ready, so the loaded event stays queued and the next one lines up
  // behind it.
  ASSERT_EQ(analytics->eventQueue.size(), 1u);
  analytics->LogGameEvent("second");
  Enable();
  EXPECT_TRUE(cap.Contains("[FLUSH] Event count: 2"));
  ASSERT_EQ(Sent(), (std::vector<std::string>{"tutorial_done", "second"}));
  const auto& first = platform->events[0];
  // The time of the call, not of the sending: the clock stood at 05:00 then and has since moved on
  // 7200 s, which is why the third event below carries 07:00.
  EXPECT_EQ(Text(first.Find("e_time")), "2024-01-10T05:00:00.0000000Z");
  EXPECT_EQ(std::get<int64_t>(first.Find("e_time_unix")->value), DateTime::Civil(2024, 1, 10, 5).ToUnixMilliseconds());
  EXPECT_EQ(Text(first.Find("step")), "3");
  // A cache left behind would send the same events again in the next run.
  EXPECT_FALSE(store().HasKey("ANALYTICS_EVENT_CACHE"));
  EXPECT_TRUE(platform->collectionEnabled);
  EXPECT_EQ(platform->properties.back(), (std::pair<std::string, std::string>{"allow_personalized_ads", "true"}));

  // Once enabled, events go straight out with the time of the call.
  analytics->LogGameEvent("third");
  EXPECT_EQ(Sent().back(), "third");
  EXPECT_EQ(Text(Last().Find("e_time")), "2024-01-10T07:00:00.0000000Z");
}

TEST_F(Analytics, ADamagedQueueIsDroppedWithALine) {
  // The array is never closed, so the text cannot be parsed. It is stored before Start because
  // Start loads the queue.
  store().SetString("ANALYTICS_EVENT_CACHE", "[{\"EventName\": 5}");
  log::Capture cap;
  Start();
  EXPECT_TRUE(cap.Contains("[LOAD ERROR] "));
  EXPECT_TRUE(analytics->eventQueue.empty());
}

TEST_F(Analytics, NamesAreCheckedBeforeAnythingIsSent) {
  Start();
  Enable();
  struct Case { std::string name; bool sent; };
  const Case cases[] = {
      {"Level_Start", true},
      {std::string(40, 'a'), true},
      {std::string(41, 'a'), false},  // too long
      {"7days", false},               // not a letter first
      {"level-start", false},         // a character outside letters, digits and '_'
      {"ga_custom", false},           // a reserved prefix
      {"Firebase_x", false},          // the same once lower-cased
      {"session_start", false},       // a name the platform reserves
      {"", false},
  };
  for (const Case& c : cases) {
    // A fresh counter for each case, so that an error from an earlier name cannot satisfy the
    // check.
    LevelCount lines;
    // Events of earlier cases stay in the list, so growth is what shows a sending.
    const size_t before = platform->events.size();
    analytics->LogGameEvent(c.name);
    EXPECT_EQ(platform->events.size() > before, c.sent) << c.name;
    EXPECT_EQ(lines[LogLevel::Error] > 0, !c.sent) << c.name;  // a refused name says so
  }
  EXPECT_EQ(platform->events[0].name, "level_start");  // sent lower-cased
  EXPECT_TRUE(analytics->eventQueue.empty());         // refused names are not queued either
  // Parameter and property names are checked as written (not lower-cased).
  EXPECT_TRUE(IsValidEventAndParamName("Level"));
}

TEST_F(Analytics, ParametersFollowThePlatformsRules) {
  Start();
  Enable();
  log::Capture cap;
  AnalyticsParams params = {{"placement", std::string("mine")}, {"count", int64_t{3}}, {"ratio", 0.5},
                            {"long_text", std::string(150, 'x')}, {"flag", true}, {"bad-name", int64_t{1}},
                            {"nothing", AnalyticsValue{}}};
  analytics->LogAdsEvent(AdsEvent::InterShowed_MAX, params, "endgame", "");
  const auto& e = Last();
  EXPECT_EQ(e.name, "ad_inter_showed_max");
  // Asserted, not expected, because the indexing below would run past a shorter list.
  ASSERT_GE(e.parameters.size(), 3u);
  EXPECT_EQ(e.parameters[0].name, "placement");  // system parameters first
  EXPECT_EQ(Text(&e.parameters[0]), "endgame");
  EXPECT_EQ(e.parameters[1].name, "e_time");
  EXPECT_EQ(e.parameters[2].name, "e_time_unix");
  // The event's own placement wins over the caller's, and the loser is logged instead of being
  // sent twice.
  EXPECT_TRUE(cap.Contains("Exist 'placement' with value 'endgame' => ignore value 'mine'"));
  EXPECT_EQ(std::get<int64_t>(e.Find("count")->value), 3);
  EXPECT_EQ(std::get<double>(e.Find("ratio")->value), 0.5);
  EXPECT_EQ(Text(e.Find("long_text")), std::string(100, 'x'));
  EXPECT_TRUE(cap.Contains("Parameter string values can be up to 100 characters long. Current 150 > 100"));
  EXPECT_TRUE(cap.Contains("Unsupported param type: Boolean"));
  // An unsupported type is logged and still sent, as text.
  EXPECT_EQ(Text(e.Find("flag")), "True");
  // A bad name costs that one parameter; the rest of the event goes out.
  EXPECT_EQ(e.Find("bad-name"), nullptr);
  EXPECT_TRUE(cap.Contains("Invalid param name after sanitize: bad-name"));
  EXPECT_EQ(Text(e.Find("nothing")), "");
  // Eight are placement, e_time and e_time_unix plus count, ratio, long_text, flag and nothing.
  // The caller's placement and bad-name are gone, and the empty error adds no parameter.
  EXPECT_TRUE(cap.Contains("[SEND] ad_inter_showed_max | placement: endgame | error:  | Count: 8"));

  // A caller's "placement" is kept when the event has none of its own.
  analytics->LogGameEvent("shop_open", params);
  EXPECT_EQ(Text(Last().Find("placement")), "mine");

  AnalyticsParams many;
  for (int i = 0; i < 24; ++i) many.emplace_back("p" + std::to_string(i), int64_t{i});
  LevelCount lines;
  analytics->LogGameEvent("big", many);
  EXPECT_EQ(lines[LogLevel::Error], 1);       // more than the platform takes...
  // 24 of the caller's plus e_time and e_time_unix make 26.
  EXPECT_EQ(Last().parameters.size(), 26u);  // ...sent anyway
}

TEST(AnalyticsNames, TruncationCountsUtf16UnitsAndNeverSplitsACharacter) {
  EXPECT_EQ(TruncateString("short", 100), "short");
  const std::string vietnamese = "Phát hiện";  // 9 units, 12 bytes
  EXPECT_EQ(TruncateString(vietnamese, 9), vietnamese);
  // Three units but four bytes: a cut after three bytes would split the á.
  EXPECT_EQ(TruncateString(vietnamese, 3), "Phá");
  const std::string emoji = "ab🎮cd";  // the pad counts as two units
  EXPECT_EQ(TruncateString(emoji, 4), "ab🎮");
  EXPECT_EQ(TruncateString(emoji, 3), "ab");  // half a pair is not kept
}

TEST_F(Analytics, UserPropertiesNeedAReadyPlatform) {
  Start();
  log::Capture cap;
  analytics->SetUserProperty("retent_type", "0");
  // Unlike an event, a property set too early is not queued: the "0" never reaches the platform,
  // even after it turns ready.
  EXPECT_TRUE(cap.Contains("gg Firebase not ready. property: retent_type. value: 0"));
  EXPECT_TRUE(platform->properties.empty());
  ready = true;
  analytics->SetUserProperty("retent_type", "2");
  analytics->SetUserProperty("bad name", "x");
  // The name with a space is refused, so one pair remains.
  EXPECT_EQ(platform->properties, (std::vector<std::pair<std::string, std::string>>{{"retent_type", "2"}}));
  EXPECT_TRUE(cap.Contains("SetUserProperty [name: retent_type | value: 2]"));
}

TEST_F(Analytics, TheUserIdGoesToThePlatformWholeButIntoTheLogMasked) {
  Start();
  const std::pair<const char*, const char*> cases[] = {
      {"4f5a440c897feddb93e1940c76e7936c", "SetUserId: 4f5a…"},  // an install's id
      {"abc", "SetUserId: a…"},                                  // a short one shows half at most
      {"aéb", "SetUserId: a…"},                                  // never half of the é
      {"", "SetUserId: …"},
  };
  for (const auto& [id, logged] : cases) {
    // One capture per case, so that the whole text can be compared below. The exact match also
    // rules out a second line that shows the full id.
    log::Capture cap;
    analytics->SetUserId(id);
    EXPECT_EQ(platform->userId, id);
    EXPECT_EQ(cap.Text(), std::string(logged) + "\n");  // that line alone
  }
}

TEST(AdsEvents, NamesByNumber) {
  // The pairs pin names to numbers, among them the step from one network to the next at 39 and 40
  // and the last number, 119. Inserting or reordering events shifts them.
  const std::pair<int, const char*> cases[] = {{0, "ad_reward_load_max"},         {31, "ad_mrec_impression_max"},
                                               {39, "ad_aoa_impression_max"},     {40, "ad_reward_load_admob"},
                                               {66, "ad_aoa_loadfail_admob"},     {79, "ad_native_impression_admob"},
                                               {85, "ad_reward_showfail_gam"},    {119, "ad_native_impression_gam"}};
  for (auto [n, name] : cases) EXPECT_EQ(AdsEventName(static_cast<AdsEvent>(n)).value_or("?"), name) << n;
  // One past the last event gives an empty optional, not a neighbour's name.
  EXPECT_FALSE(AdsEventName(static_cast<AdsEvent>(120)));
  EXPECT_EQ(MakeAdsEvent(AdsNetwork::MAX, AdsFormat::MRec, AdsStage::Impression), AdsEvent::MRecImpression_MAX);
  // Some combinations of network, format and stage have no event and come back empty, so a caller
  // has to check the result before using it.
  EXPECT_FALSE(MakeAdsEvent(AdsNetwork::GAM, AdsFormat::MRec, AdsStage::Load));
  EXPECT_FALSE(MakeAdsEvent(AdsNetwork::MAX, AdsFormat::Native, AdsStage::Load));
}

TEST_F(Analytics, AnUnknownAdsEventIsDroppedWithItsDetails) {
  Start();
  Enable();
  log::Capture cap;
  analytics->LogAdsEvent(static_cast<AdsEvent>(999), "endgame", "boom");
  // The line carries the number, the placement and the error, since no event will hold them.
  EXPECT_TRUE(cap.Contains("No such event type: 999\nplacement: endgame\nerror: boom"));
  EXPECT_TRUE(platform->events.empty());
  // The manager goes on working after the dropped event, and a cast from a valid number is
  // accepted.
  analytics->LogAdsEvent(static_cast<AdsEvent>(31), "endgame", "");
  EXPECT_EQ(Sent(), std::vector<std::string>{"ad_mrec_impression_max"});
}
