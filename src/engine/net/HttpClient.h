// HTTP GET and POST through libcurl on worker threads. TLS certificates are verified, only
// http and https are spoken (also on redirects), bodies are capped, and every answer is
// handed to the game thread through a MainThreadQueue before the caller's callback runs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/net/Http.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/WorkerPool.h"

namespace rb::net {

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  struct Options {
    int workers = 4;
    MainThreadQueue* queue = nullptr;  // null: MainThread()
  };
  HttpClient();
  explicit HttpClient(Options options);
  // Aborts transfers in flight (within about a second) and joins the workers.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // `done` runs on the game thread when the queue is pumped, exactly once, unless `owner`
  // was given and has expired by then (the caller went away) or the client shut down.
  void Send(HttpRequest request, HttpCallback done, std::weak_ptr<const void> owner = {});
  void Get(std::string url, HttpCallback done, std::weak_ptr<const void> owner = {});
  void Post(std::string url, std::string body, HttpHeaders headers, HttpCallback done,
            std::weak_ptr<const void> owner = {});

  // Requests queued or in flight.
  size_t InFlight() const { return pool_.Busy(); }
  void Shutdown();

  // The protocols a redirect of a request to `url` may lead to: https only from https.
  static const char* RedirectProtocolsFor(std::string_view url);
  // The blocking transfer itself (runs on a worker thread); `abort` is polled during it.
  static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& abort);

 private:
  MainThreadQueue& queue_;
  std::atomic<bool> abort_{false};
  WorkerPool pool_;
};

}  // namespace rb::net
