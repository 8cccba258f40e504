// The desktop analytics platform: JSON lines on disk, and batches POSTed to a loopback
// server that may be down for a whole run.
#include "services/ServiceFixture.h"

#include <atomic>
#include <fstream>
#include <set>

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"
#include "services/DesktopAnalyticsPlatform.h"

using namespace rb;
using rb::nettest::LoopbackServer;
using rb::servicetest::ServiceFixture;
using rb::servicetest::TempDir;

namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line, nullptr, false));
  return out;
}

struct DesktopAnalytics : ServiceFixture {
  TempDir dir;
  LoopbackServer server;
  std::mutex mu;
  bool up = false;
  std::vector<nlohmann::json> received;  // events, in arrival order
  int batches = 0, refused = 0;
  std::atomic<int> answerAfterMs{0};  // a slow server

  void SetUp() override {
    ServiceFixture::SetUp();
    server.server().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(answerAfterMs.load()));
      std::lock_guard<std::mutex> lock(mu);
      if (!up) {
        ++refused;
        res.status = 503;
        return;
      }
      ++batches;
      auto j = nlohmann::json::parse(req.body);
      for (auto& e : j["events"]) received.push_back(e);
      res.status = 200;
    });
    server.Start();
  }

  std::shared_ptr<DesktopAnalyticsPlatform> Open(bool upload = true) {
    DesktopAnalyticsOptions o;
    o.dataDir = dir.Path();
    o.uploadUrl = upload ? server.Url("/events") : "";
    o.deviceId = "device-1";
    o.uploadIntervalSeconds = 1;
    o.retryMinSeconds = 1;
    o.retryMaxSeconds = 2;
    o.batchEvents = 3;  // several batches for a handful of events
    return std::make_shared<DesktopAnalyticsPlatform>(o);
  }
  // Seconds of game time with the platform's per-frame upkeep.
  void Drive(DesktopAnalyticsPlatform& p, double seconds) {
    for (int i = 0; i < seconds * 30; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      clock->Advance(1.0 / 30);
      p.Update();
      net::PumpMainThread();
    }
  }
  void LogEvents(DesktopAnalyticsPlatform& p, int from, int to) {
    p.SetAnalyticsCollectionEnabled(true);
    for (int i = from; i < to; ++i) {
      clock->Advance(1);
      p.LogEvent("match_" + std::to_string(i),
                 {{"e_time", FormatIso8601Utc(device::UtcNow())}, {"n", int64_t{i}}});
    }
  }
};

}  // namespace

TEST_F(DesktopAnalytics, EveryEventAndPropertyIsALineOnDisk) {
  auto p = Open(false);
  p->SetUserId("u1");
  p->LogEvent("before_collection", {});
  p->SetAnalyticsCollectionEnabled(true);
  p->LogEvent("start_level", {{"level", int64_t{7}}, {"ratio", 0.5}, {"name", std::string("Ünï")}});
  p->SetUserProperty("retent_type", "2");
  auto lines = ReadLines(p->EventsPath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["type"], "event");
  EXPECT_EQ(lines[0]["name"], "start_level");
  EXPECT_EQ(lines[0]["params"]["level"], 7);
  EXPECT_EQ(lines[0]["params"]["name"], "Ünï");
  EXPECT_EQ(lines[0]["user_id"], "u1");
  EXPECT_EQ(lines[0]["id"], 0);
  EXPECT_EQ(lines[1]["type"], "user_property");
  EXPECT_EQ(lines[1]["value"], "2");
  EXPECT_GT(lines[1]["id"].get<int64_t>(), 0);
}

TEST_F(DesktopAnalytics, AnEndpointDownForAWholeRunGetsEverythingLaterOnceAndInOrder) {
  {
    log::Capture cap;
    auto run1 = Open();
    LogEvents(*run1, 0, 5);
    Drive(*run1, 6);
    EXPECT_GT(refused, 1);  // it kept trying
    EXPECT_TRUE(cap.Contains("analytics: upload failed (HTTP 503)"));
    EXPECT_EQ(run1->UploadedBytes(), 0u);
  }  // the game ends with the server still down

  // A crash left half a line behind; the next run appends after it.
  { std::ofstream(dir.File("analytics/events.jsonl"), std::ios::app) << "{\"type\":\"event\",\"na"; }
  {
    std::lock_guard<std::mutex> lock(mu);
    up = true;
  }
  log::Capture cap;
  auto run2 = Open();
  LogEvents(*run2, 5, 8);
  Drive(*run2, 6);
  std::lock_guard<std::mutex> lock(mu);
  ASSERT_EQ(received.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(received[i]["name"], "match_" + std::to_string(i));
    EXPECT_EQ(received[i]["params"]["n"], i);
  }
  // Each keeps the time it was logged at, not the time it was sent.
  EXPECT_EQ(received[0]["params"]["e_time"], "2024-01-10T05:00:01.0000000Z");
  EXPECT_GE(batches, 3);
  EXPECT_EQ(run2->UploadedBytes(), std::filesystem::file_size(run2->EventsPath()));
  EXPECT_TRUE(cap.Contains("ended in an unfinished line"));
  EXPECT_TRUE(cap.Contains("skipped a damaged line"));
}

TEST_F(DesktopAnalytics, UploadingStartsWithTheEventsOfTheRunThatConfiguredIt) {
  {
    auto local = Open(false);
    LogEvents(*local, 0, 2);  // recorded with no server to send to
  }
  {
    std::lock_guard<std::mutex> lock(mu);
    up = true;
  }
  auto p = Open();
  LogEvents(*p, 2, 3);
  Drive(*p, 3);
  std::lock_guard<std::mutex> lock(mu);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["name"], "match_2");
}

// The player's consent: without it no request at all; the events held until the first
// answer go out at an Allow; what was recorded under a "no" never leaves, even after a
// later "yes".
TEST_F(DesktopAnalytics, WithoutConsentNothingIsSentAndWhatWasKeptUnderANoNeverIs) {
  {
    std::lock_guard<std::mutex> lock(mu);
    up = true;
  }
  auto p = Open();
  p->SetUploadAllowed(false);  // waiting for the answer
  LogEvents(*p, 0, 3);
  Drive(*p, 3);
  {
    std::lock_guard<std::mutex> lock(mu);
    EXPECT_EQ(batches + refused, 0) << "not one request";
  }
  p->SetUploadAllowed(true);  // "Allow"
  Drive(*p, 3);
  {
    std::lock_guard<std::mutex> lock(mu);
    EXPECT_EQ(received.size(), 3u);
  }
  p->SetUploadAllowed(false);  // "No" in the settings
  LogEvents(*p, 3, 5);
  Drive(*p, 3);
  p->SkipUnsent();  // then "yes" again
  p->SetUploadAllowed(true);
  LogEvents(*p, 5, 6);
  Drive(*p, 3);
  std::lock_guard<std::mutex> lock(mu);
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received.back()["name"], "match_5");
}

// Deleting the kept statistics: the file goes, uploads go on with what comes after, and
// the ids keep counting (a server drops a batch whose ids it has seen), also when a batch
// was on its way while the file was deleted.
TEST_F(DesktopAnalytics, ClearingTheKeptStatisticsKeepsIdsUniqueAndUploadsGoing) {
  {
    std::lock_guard<std::mutex> lock(mu);
    up = true;
  }
  auto p = Open();
  LogEvents(*p, 0, 3);
  Drive(*p, 3);
  answerAfterMs = 400;
  LogEvents(*p, 3, 6);
  p->Update();  // a batch leaves...
  ASSERT_TRUE(p->UploadInFlight());
  p->ClearRecorded();  // ...and the file is deleted under it
  EXPECT_FALSE(std::filesystem::exists(p->EventsPath()));
  answerAfterMs = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Drive(*p, 1);  // the late answer to the old batch comes in: it says nothing of the new file
  LogEvents(*p, 6, 8);
  Drive(*p, 3);
  std::lock_guard<std::mutex> lock(mu);
  ASSERT_GE(received.size(), 2u);
  EXPECT_EQ(received[received.size() - 2]["name"], "match_6");
  EXPECT_EQ(received.back()["name"], "match_7");
  std::set<int64_t> ids;
  for (const auto& e : received) EXPECT_TRUE(ids.insert(e["id"].get<int64_t>()).second) << e.dump();
  // A restart counts on from there as well.
  auto again = Open();
  LogEvents(*again, 8, 9);
  const auto lines = ReadLines(again->EventsPath());
  EXPECT_GT(lines.back()["id"].get<int64_t>(), *ids.rbegin());
}
