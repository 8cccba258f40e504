#include "services/DesktopAnalyticsPlatform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/net/HttpClient.h"

namespace rb {

namespace fs = std::filesystem;

namespace {
uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto n = fs::file_size(path, ec);
  return ec ? 0 : static_cast<uint64_t>(n);
}

// A number in a file of its own, replaced whole (a crash leaves the old one or the new one).
bool WriteNumber(const std::string& path, uint64_t value) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << value << '\n';
    if (!out) {
      log::Warn("analytics: cannot write {}", tmp);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) log::Warn("analytics: cannot replace {}: {}", path, ec.message());
  return !ec;
}
}  // namespace

DesktopAnalyticsPlatform::DesktopAnalyticsPlatform(DesktopAnalyticsOptions options) : options_(std::move(options)) {
  const fs::path dir = fs::path(options_.dataDir) / "analytics";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) log::Warn("analytics: cannot create {}: {}", dir.string(), ec.message());
  eventsPath_ = (dir / "events.jsonl").string();
  cursorPath_ = (dir / "upload.cursor").string();
  idBasePath_ = (dir / "id.base").string();
  if (std::ifstream in(idBasePath_); in) in >> idBase_;
  retryDelay_ = options_.retryMinSeconds;
  EndLastLine();
  if (!options_.uploadUrl.empty()) {
    if (!options_.http) options_.http = std::make_shared<net::HttpClient>();
    LoadCursor();
    log::Info("analytics: events go to {} and are uploaded to {}", eventsPath_, net::UrlForLog(options_.uploadUrl));
  }
}

DesktopAnalyticsPlatform::~DesktopAnalyticsPlatform() { Shutdown(); }

void DesktopAnalyticsPlatform::Shutdown() {
  alive_.reset();  // a batch still in flight is simply sent again next time
}

void DesktopAnalyticsPlatform::EndLastLine() {
  // A crash during a write leaves half a line; without a newline the next event would be
  // glued to it and lost with it.
  const uint64_t size = FileSize(eventsPath_);
  if (size == 0) return;
  std::ifstream in(eventsPath_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(size - 1));
  if (in.get() == '\n') return;
  in.close();
  std::ofstream(eventsPath_, std::ios::app | std::ios::binary) << '\n';
  log::Warn("analytics: {} ended in an unfinished line; it will be skipped", eventsPath_);
}

void DesktopAnalyticsPlatform::SetAnalyticsCollectionEnabled(bool enabled) { collection_ = enabled; }
void DesktopAnalyticsPlatform::SetUserId(const std::string& id) { userId_ = id; }

void DesktopAnalyticsPlatform::SetUserProperty(const std::string& name, const std::string& value) {
  nlohmann::ordered_json line;
  line["type"] = "user_property";
  line["name"] = name;
  line["value"] = value;
  Append(line);
}

void DesktopAnalyticsPlatform::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!collection_) {
    log::Debug("analytics: collection is off; '{}' not recorded", name);
    return;
  }
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters) params[p.name] = ParameterJson(p);
  nlohmann::ordered_json line;
  line["type"] = "event";
  line["name"] = name;
  line["params"] = std::move(params);
  Append(line);
}

void DesktopAnalyticsPlatform::Append(const nlohmann::ordered_json& body) {
  nlohmann::ordered_json line;
  line["id"] = idBase_ + FileSize(eventsPath_);
  line["time"] = FormatIso8601Utc(device::UtcNow());
  line["user_id"] = userId_;
  for (const auto& [k, v] : body.items()) line[k] = v;
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // One write per line, so a crash leaves at most one unfinished last line (skipped later).
  std::FILE* f = std::fopen(eventsPath_.c_str(), "ab");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok && !warnedWrite_) {
    warnedWrite_ = true;
    log::Warn("analytics: cannot write {}; events are lost until it can be written", eventsPath_);
  }
}

void DesktopAnalyticsPlatform::LoadCursor() {
  const uint64_t size = FileSize(eventsPath_);
  std::ifstream in(cursorPath_);
  uint64_t v = 0;
  if (in >> v) {
    cursor_ = v <= size ? v : 0;  // a shorter file was replaced: all of it is new
    return;
  }
  // Uploading starts now: what was recorded before had no server to go to.
  cursor_ = size;
  SaveCursor();
}

void DesktopAnalyticsPlatform::SaveCursor() const { WriteNumber(cursorPath_, cursor_); }

void DesktopAnalyticsPlatform::Update() {
  if (options_.uploadUrl.empty() || inFlight_ || !alive_ || !UploadAllowed()) return;
  const double now = device::RealTimeSinceStartup();
  if (now < nextAttempt_) return;
  if (FileSize(eventsPath_) <= cursor_) {
    nextAttempt_ = now + options_.uploadIntervalSeconds;
    return;
  }
  StartBatch();
}

void DesktopAnalyticsPlatform::StartBatch() {
  std::ifstream in(eventsPath_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(cursor_));
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  uint64_t end = cursor_;
  size_t bytes = 0;
  std::string line;
  while (events.size() < options_.batchEvents && bytes < options_.batchBytes && std::getline(in, line)) {
    if (in.eof()) break;  // no newline yet: the line is not finished
    end += line.size() + 1;
    bytes += line.size();
    auto j = nlohmann::ordered_json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      log::Warn("analytics: skipped a damaged line of {}", eventsPath_);
      continue;
    }
    events.push_back(std::move(j));
  }
  if (end == cursor_) return;
  if (events.empty()) {  // only damaged lines: step over them
    cursor_ = end;
    SaveCursor();
    return;
  }
  nlohmann::ordered_json batch;
  batch["device_id"] = options_.deviceId;
  batch["events"] = std::move(events);
  net::HttpRequest req;
  req.method = "POST";
  req.url = options_.uploadUrl;
  req.headers = {{"Content-Type", "application/json"}};
  req.body = batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  req.connectTimeoutSeconds = options_.connectTimeoutSeconds;
  req.totalTimeoutSeconds = options_.totalTimeoutSeconds;
  inFlight_ = true;
  options_.http->Send(
      req,
      [this, end, generation = generation_](const net::HttpResponse& r) {
        if (generation == generation_) OnBatchDone(r.Ok(), end, r.Describe());
      },
      alive_);
}

void DesktopAnalyticsPlatform::SkipUnsent() {
  cursor_ = FileSize(eventsPath_);
  SaveCursor();  // also for a later run that uploads
  log::Info("analytics: what was recorded until now stays on this device");
}

void DesktopAnalyticsPlatform::ClearRecorded() {
  const uint64_t size = FileSize(eventsPath_);
  if (!WriteNumber(idBasePath_, idBase_ + size)) {
    // The ids would start again from 0, and a server would drop new events as ones it has.
    log::Warn("analytics: the recorded events are kept");
    return;
  }
  idBase_ += size;
  std::error_code ec;
  fs::remove(eventsPath_, ec);
  if (ec) log::Warn("analytics: cannot delete {}: {}", eventsPath_, ec.message());
  cursor_ = 0;
  SaveCursor();
  ++generation_;  // a batch in flight belongs to the file that is gone
  inFlight_ = false;
  log::Info("analytics: the usage statistics kept on this device were deleted");
}

void DesktopAnalyticsPlatform::OnBatchDone(bool ok, uint64_t end, const std::string& why) {
  inFlight_ = false;
  const double now = device::RealTimeSinceStartup();
  if (!ok) {
    log::Warn("analytics: upload failed ({}); trying again in {:g} s", why, retryDelay_);
    nextAttempt_ = now + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, options_.retryMaxSeconds);
    return;
  }
  cursor_ = end;
  SaveCursor();
  retryDelay_ = options_.retryMinSeconds;
  // More waiting: send it right away; else wait for the next interval.
  nextAttempt_ = FileSize(eventsPath_) > cursor_ ? now : now + options_.uploadIntervalSeconds;
}

}  // namespace rb
