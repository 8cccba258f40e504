/*
 * Fetches remote configuration with an HTTP GET and mirrors the client's two tables, defaults and
 * active values, in a JSON file. Construction restores the saved tables before any fetch can
 * start. StartFetch sorts each response into values, throttled or error and passes it to the
 * caller's callback, while Persist writes the tables back.
 */
#include "services/DesktopRemoteConfigClient.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "engine/net/HttpClient.h"

namespace rb {

namespace fs = std::filesystem;

DesktopRemoteConfigClient::DesktopRemoteConfigClient(Options options) : options_(std::move(options)) {
  if (!options_.url.empty() && !options_.http) options_.http = std::make_shared<net::HttpClient>();
  Load();
}

void DesktopRemoteConfigClient::StartFetch(std::function<void(FetchAnswer)> done) {
  // Without an address, done runs before StartFetch returns, so the caller must be ready for its
  // answer during the call itself.
  if (options_.url.empty()) {
    FetchAnswer a;
    a.kind = FetchAnswer::Kind::Error;
    a.message = "no remote configuration address is set (RAGBRAWL_REMOTE_CONFIG_URL)";
    done(a);
    return;
  }
  net::HttpRequest req;
  req.url = options_.url;
  req.headers = {{"Accept", "application/json"}};
  req.connectTimeoutSeconds = options_.connectTimeoutSeconds;
  req.totalTimeoutSeconds = options_.totalTimeoutSeconds;
  options_.http->Send(
      req,
      [done = std::move(done)](const net::HttpResponse& r) {
        FetchAnswer a;
        // Tested before the general failure branch, because a 429 is also not Ok and would
        // otherwise lose its waiting time.
        if (r.Answered() && r.status == 429) {
          a.kind = FetchAnswer::Kind::Throttled;
          a.retryAfterSeconds = 60;
          if (auto h = r.Header("retry-after")) {
            try {
              // stod throws on text that does not start with a number, which leaves the 60 set
              // above. "120" gives 120, "0" goes back to 60, and "200000" is cut to 86400.
              a.retryAfterSeconds = std::stod(*h);
            } catch (...) {
            }
          }
          // A day at most, whatever the server says (an HTTP date form reads as the default).
          if (!(a.retryAfterSeconds >= 1)) a.retryAfterSeconds = 60;
          if (a.retryAfterSeconds > 86400) a.retryAfterSeconds = 86400;
        } else if (!r.Ok()) {
          a.kind = FetchAnswer::Kind::Error;
          a.message = r.Describe();
        } else {
          a.values = nlohmann::json::parse(r.body, nullptr, false);
          if (a.values.is_discarded()) {
            log::Error("Remote config: the answer is not valid JSON; the last good values stay");
            a.kind = FetchAnswer::Kind::Error;
            a.message = "invalid JSON";
          } else {
            a.kind = FetchAnswer::Kind::Values;
          }
        }
        done(std::move(a));
      },
      alive_);
}

void DesktopRemoteConfigClient::Load() {
  if (options_.storagePath.empty()) return;
  std::ifstream in(options_.storagePath);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  // A missing or non-object table comes back empty, and entries that are not strings are passed
  // over, so a partly damaged file still restores the rest.
  auto table = [&](const char* key) {
    std::map<std::string, std::string> out;
    if (!j.is_object() || !j.contains(key) || !j[key].is_object()) return out;
    for (const auto& [k, v] : j[key].items()) {
      if (v.is_string()) out[k] = v.get<std::string>();
    }
    return out;
  };
  if (!j.is_object()) {
    log::Warn("Remote config: {} cannot be read; starting from the in-app defaults", options_.storagePath);
    return;
  }
  Restore(table("defaults"), table("active"));
}

void DesktopRemoteConfigClient::Persist() const {
  if (options_.storagePath.empty()) return;
  nlohmann::json j;
  j["defaults"] = defaults();
  j["active"] = active();
  std::error_code ec;
  fs::path p(options_.storagePath);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  const std::string tmp = options_.storagePath + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    // Invalid UTF-8 in a value is replaced; the default handler would throw here.
    out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
      log::Warn("Remote config: cannot write {}", tmp);
      return;
    }
  }
  fs::rename(tmp, options_.storagePath, ec);
  if (ec) log::Warn("Remote config: cannot replace {}: {}", options_.storagePath, ec.message());
}

}  // namespace rb
