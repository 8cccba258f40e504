// The player's country, asked once of an IP-geolocation JSON service (with the query
// "?fields=success,country,country_code") and kept as "MyCountry" = code + "-" + name.
// Failures are retried at random intervals without end: nothing in the game waits for it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/time/Routine.h"

namespace rb {

namespace net {
class HttpClient;
}

class CountryLookup {
 public:
  // `alive` expires with the owner: an answer that comes later is dropped.
  explicit CountryLookup(std::weak_ptr<int> alive) : alive_(std::move(alive)) {}

  std::string geoUrl = "https://ipwho.is";   // "" (or offline): no lookup
  std::function<float()> countryRetryDelay;  // default: a whole 1 to 27 seconds on the wall clock
  std::shared_ptr<net::HttpClient> http;     // made on first use when not given
  std::string countryCode;                   // the two-letter code, once known

  // Takes the country an earlier run kept.
  void LoadKnown();
  // No country is kept and there is a service to ask.
  bool ShouldAsk() const;
  // Asks until an answer names the country; run by the owner.
  Routine CheckCountry();

 private:
  std::weak_ptr<int> alive_;
};

}  // namespace rb
