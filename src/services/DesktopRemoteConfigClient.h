// Remote configuration on a desktop: a GET of an address that answers with one JSON object
// of keys and values (RAGBRAWL_REMOTE_CONFIG_URL), polled for changed keys while listening.
// Defaults and active values are kept in <data-dir>/remote_config.json for the next run.
// With no address every fetch fails at once, and the defaults serve.
#pragma once

#include <memory>
#include <string>

#include "services/RemoteConfigClient.h"

namespace rb {

namespace net {
class HttpClient;
}

class DesktopRemoteConfigClient : public RemoteConfigClient {
 public:
  struct Options {
    std::string url;
    std::string storagePath;  // empty: nothing is kept
    std::shared_ptr<net::HttpClient> http;
    float connectTimeoutSeconds = 5;
    float totalTimeoutSeconds = 10;
  };
  explicit DesktopRemoteConfigClient(Options options);

 protected:
  void StartFetch(std::function<void(FetchAnswer)> done) override;
  void Persist() const override;

 private:
  void Load();
  Options options_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rb
