// An HTTP server on 127.0.0.1 that gives every request the same scripted answer, for the
// targets whose parsers read what a service sends back. The game's own HTTP client talks
// to it, so the bytes arrive the way a real answer does (headers, status, body).
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rb::fuzz {

class Loopback {
 public:
  struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
  };

  Loopback() {
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu_);
      lastBody_ = req.body;
      ++requests_;
      res.status = reply_.status;
      for (const auto& [k, v] : reply_.headers) res.set_header(k, v);
      res.set_content(reply_.body, "application/json");
    };
    server_.Get(".*", answer);
    server_.Post(".*", answer);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 400 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~Loopback() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  Loopback(const Loopback&) = delete;
  Loopback& operator=(const Loopback&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void SetReply(Reply r) {
    std::lock_guard<std::mutex> lock(mu_);
    reply_ = std::move(r);
    requests_ = 0;
    lastBody_.clear();
  }
  int Requests() {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
  }
  // The body of the last request (an upload).
  std::string LastBody() {
    std::lock_guard<std::mutex> lock(mu_);
    return lastBody_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mu_;
  Reply reply_;
  int requests_ = 0;
  std::string lastBody_;
};

}  // namespace rb::fuzz
