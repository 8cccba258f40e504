/*
 * Finds the player's country over HTTP and keeps it in the persistent store, so that later runs
 * need not ask. The stored key decides the path: LoadKnown reads it back, and ShouldAsk is true
 * only while it is absent and a service address is set. CheckCountry is a coroutine that sends a
 * request, waits for the callback to fill a shared answer, and either stores the result and ends
 * or waits and asks again.
 */
#include "services/CountryLookup.h"

#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PersistentStore.h"
#include "services/GatewayLog.h"

namespace rb {

namespace {
constexpr const char* kCountryKey = "MyCountry";

// Its own generator: drawing from the game's seeded one would change every later match.
float DefaultRetryDelay() {
  static Random r(std::random_device{}());
  // The upper bound is exclusive: whole seconds from 1 to 27.
  return static_cast<float>(r.Range(1, 28));
}

struct CountryAnswer {
  bool arrived = false;
  bool ok = false;
  std::string code, name, failure;
};

void Read(const net::HttpResponse& r, const std::string& url, CountryAnswer& a) {
  const std::string piece = url.substr(url.find_last_of('/') + 1);
  if (r.error == net::HttpError::Connect || r.error == net::HttpError::Resolve || r.error == net::HttpError::Timeout ||
      r.error == net::HttpError::Tls) {
    a.failure = "ConnectionError: " + r.errorMessage;
    return;
  }
  if (r.error != net::HttpError::None) {
    a.failure = piece + ": Error: " + r.Describe();
    return;
  }
  if (!r.Ok()) {
    a.failure = piece + ": HTTP Error: " + r.Describe();
    return;
  }
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check turns into an ordinary failure.
  auto j = nlohmann::json::parse(r.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    a.failure = "CheckCountry Fail: the answer is not a JSON object";
    return;
  }
  // Every value is read as text; a JSON true is the text "true". A list or an object names
  // nothing (and writing one out as text recursed once per level of nesting: an answer
  // nested deep enough overflowed the stack).
  auto text = [&](const char* key) -> std::optional<std::string> {
    if (!j.contains(key)) return std::nullopt;
    const auto& v = j[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null() || v.is_structured()) return std::nullopt;
    // What remains is a number, written as its digits; a success of 1 thus reads "1" and does not
    // pass as "true".
    return v.dump();
  };
  auto success = text("success"), country = text("country"), code = text("country_code");
  if (!success || *success != "true" || !country || !code || code->empty()) {
    a.failure = "CheckCountry Fail: " + (success ? "success is " + *success : std::string("no success field")) +
                (country && code ? "" : ", country or country_code missing");
    return;
  }
  a.ok = true;
  a.code = *code;
  a.name = *country;
}
}  // namespace


void CountryLookup::LoadKnown() {
  PersistentStore& store = PersistentStore::Current();
  if (!store.HasKey(kCountryKey)) return;
  const std::string c = store.GetString(kCountryKey);
  // The code is the part before the first dash: "US-United States" gives "US". Without a dash,
  // find returns npos and the whole text is taken.
  countryCode = c.substr(0, c.find('-'));
}

bool CountryLookup::ShouldAsk() const { return !PersistentStore::Current().HasKey(kCountryKey) && !geoUrl.empty(); }

Routine CountryLookup::CheckCountry() {
  std::string base = geoUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string url = base + "/?fields=success,country,country_code";
  if (!http) http = std::make_shared<net::HttpClient>();
  for (;;) {
    // Each attempt gets a fresh answer, with arrived false again. The callback shares ownership,
    // so its target stays valid even if the coroutine is gone.
    auto answer = std::make_shared<CountryAnswer>();
    net::HttpRequest req;
    req.url = url;
    http->Send(
        req,
        [answer, url](const net::HttpResponse& r) {
          Read(r, url, *answer);
          answer->arrived = true;
        },
        alive_);
    const CountryAnswer* pending = answer.get();  // (no destructible captures in a co_await)
    co_await WaitUntil([pending] { return pending->arrived; });
    if (answer->ok) {
      PersistentStore::Current().SetString(kCountryKey, answer->code + "-" + answer->name);
      countryCode = answer->code;
      gatewaylog::Debug_Log("MyCountry: " + answer->code + "-" + answer->name);
      co_return;
    }
    log::Warn("{}", answer->failure);
    co_await WaitWallSeconds(countryRetryDelay ? countryRetryDelay() : DefaultRetryDelay());
  }
}

}  // namespace rb
