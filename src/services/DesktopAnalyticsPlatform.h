// Analytics on a desktop: every event and user property is appended as one JSON line to
// <data-dir>/analytics/events.jsonl. With an upload address the lines are also POSTed in
// batches, oldest first, one batch at a time; the file is the queue and
// <data-dir>/analytics/upload.cursor remembers how far the server has confirmed, so a
// batch that fails is sent again later (also after a restart) and nothing is lost.
//
// Without the player's consent (SetUploadAllowed(false)) nothing is sent and the file keeps
// growing on the device; ClearRecorded empties it. SkipUnsent moves the cursor past what is
// recorded so far, so what was kept while the player said no never leaves the device.
//
// Batch body: {"device_id": "...", "events": [<line>, ...]}; each line carries "id" (its
// place in the file, counted on across clearings in <data-dir>/analytics/id.base, so it is
// unique per device and a server may drop a batch it has already taken), "type" ("event" or "user_property"), "time" (UTC), "user_id", and for events
// "name" and "params" (with the game's "e_time" and "e_time_unix").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/AnalyticsPlatform.h"

namespace rb {

namespace net {
class HttpClient;
}

struct DesktopAnalyticsOptions {
  std::string dataDir;
  std::string uploadUrl;  // empty: the file only
  std::string deviceId;
  std::shared_ptr<net::HttpClient> http;
  float uploadIntervalSeconds = 10;  // how often new lines are sent
  float retryMinSeconds = 5;         // after a failure; doubling up to retryMaxSeconds
  float retryMaxSeconds = 300;
  size_t batchEvents = 100;
  size_t batchBytes = 256 * 1024;
  float connectTimeoutSeconds = 5;
  float totalTimeoutSeconds = 10;
};

class DesktopAnalyticsPlatform : public AnalyticsPlatform {
 public:
  explicit DesktopAnalyticsPlatform(DesktopAnalyticsOptions options);
  ~DesktopAnalyticsPlatform() override;

  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserId(const std::string& id) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void Update() override;
  void Shutdown() override;
  void SkipUnsent() override;
  void ClearRecorded() override;

  const std::string& EventsPath() const { return eventsPath_; }
  // Bytes of the file the server has confirmed.
  uint64_t UploadedBytes() const { return cursor_; }
  bool UploadInFlight() const { return inFlight_; }

 private:
  void Append(const nlohmann::ordered_json& line);
  void EndLastLine();
  void LoadCursor();
  void SaveCursor() const;
  void StartBatch();
  void OnBatchDone(bool ok, uint64_t end, const std::string& why);

  DesktopAnalyticsOptions options_;
  std::string eventsPath_;
  std::string cursorPath_;
  std::string idBasePath_;
  uint64_t idBase_ = 0;      // the bytes of the files cleared before this one
  uint64_t generation_ = 0;  // bumped by a clearing: answers to batches sent before it are stale
  bool collection_ = false;
  std::string userId_;
  uint64_t cursor_ = 0;
  bool inFlight_ = false;
  double nextAttempt_ = 0;
  float retryDelay_ = 0;
  bool warnedWrite_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rb
