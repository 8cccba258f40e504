/*
 * Sends real HTTP requests to a server on the loopback address and checks what HttpClient reports.
 * A request is carried out away from the calling thread, and its answer waits in a MainThreadQueue
 * until the test pumps it. Handlers must be registered before server.Start(), and URLs are built
 * after it, because the port is known only then. The faults covered are error statuses, size and
 * time limits, refused connections and addresses that are not http(s).
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"

using namespace rb;
using namespace rb::net;
using nettest::LoopbackServer;

namespace {

// Sends one request and pumps its own queue until the answer is delivered.
struct Http : ::testing::Test {
  // Declared before the client, which keeps a pointer to it: members are destroyed in reverse
  // order, so the queue outlives the client.
  MainThreadQueue queue;
  HttpClient client{HttpClient::Options{2, &queue}};
  LoopbackServer server;

  // Turns the asynchronous Send into a plain call by pumping until the callback has run. If
  // nothing arrives in time the test fails and an empty response is returned.
  HttpResponse Fetch(HttpRequest req, int maxMillis = 8000) {
    HttpResponse got;
    bool done = false;
    client.Send(std::move(req), [&](const HttpResponse& r) {
      got = r;
      done = true;
    });
    for (int i = 0; i < maxMillis / 5 && !done; ++i) {
      queue.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(done) << "no answer was delivered";
    return got;
  }
  HttpRequest Get(const std::string& path) {
    HttpRequest r;
    r.url = server.Url(path);
    return r;
  }
};

}  // namespace

TEST_F(Http, AnswersArriveOnlyThroughThePumpWithHeadersAndBody) {
  server.server().Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Echo", req.get_header_value("X-Token"));
    res.set_content("hi there", "text/plain");
  });
  server.Start();
  HttpRequest req = Get("/hello");
  req.headers = {{"X-Token", "abc"}};
  std::thread::id ranOn;
  bool done = false;
  HttpResponse got;
  client.Send(req, [&](const HttpResponse& r) {
    got = r;
    ranOn = std::this_thread::get_id();
    done = true;
  });
  // Nothing runs until the game thread pumps, however long the worker has been done.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done);
  for (int i = 0; i < 1000 && !done; ++i) {
    queue.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(got.Ok());
  EXPECT_EQ(got.body, "hi there");
  // Header names are matched without regard to case, so both spellings find the server's X-Echo.
  EXPECT_EQ(got.Header("x-echo").value_or(""), "abc");
  EXPECT_EQ(got.Header("X-ECHO").value_or(""), "abc");
}

TEST_F(Http, PostSendsItsBodyAndHeaders) {
  std::string seenBody, seenType;
  server.server().Post("/batch", [&](const httplib::Request& req, httplib::Response& res) {
    seenBody = req.body;
    seenType = req.get_header_value("Content-Type");
    res.status = 204;
  });
  server.Start();
  HttpRequest req = Get("/batch");
  req.method = "POST";
  req.body = R"({"events":[1,2]})";
  req.headers = {{"Content-Type", "application/json"}};
  HttpResponse r = Fetch(req);
  EXPECT_EQ(r.status, 204);
  // A 204 has no body but still counts as success.
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(seenBody, R"({"events":[1,2]})");
  EXPECT_EQ(seenType, "application/json");
}

TEST_F(Http, FaultsAreReportedNotThrown) {
  server.server().Get("/500", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("boom", "text/plain");
  });
  server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(4096, 'x'), "text/plain");
  });
  // Never answers by itself: Hold blocks the handler until the server is stopped or its own limit
  // ends, far later than the client's time-out.
  server.server().Get("/never", [&](const httplib::Request&, httplib::Response&) { server.Hold(); });
  server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server.Start();

  HttpResponse r500 = Fetch(Get("/500"));
  // A 500 is still an answer. Answered is true and the body is kept, while Ok is false.
  EXPECT_TRUE(r500.Answered());
  EXPECT_FALSE(r500.Ok());
  EXPECT_EQ(r500.status, 500);
  EXPECT_EQ(r500.body, "boom");

  HttpRequest big = Get("/big");
  // The 4096 bytes sent exceed this limit, and the part already received is dropped instead of
  // being handed on cut short.
  big.maxBodyBytes = 1000;
  HttpResponse rBig = Fetch(big);
  EXPECT_EQ(rBig.error, HttpError::TooLarge);
  EXPECT_TRUE(rBig.body.empty());

  HttpRequest never = Get("/never");
  never.totalTimeoutSeconds = 0.5f;
  EXPECT_EQ(Fetch(never).error, HttpError::Timeout);

  HttpRequest closed;
  // Nothing listens on this port, so the connection is refused and fails as Connect, not as
  // Timeout.
  closed.url = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/";
  EXPECT_EQ(Fetch(closed).error, HttpError::Connect);

  HttpRequest file;
  file.url = "file:///etc/passwd";
  EXPECT_EQ(Fetch(file).error, HttpError::InvalidRequest);

  // A redirect may not lead outside http(s) either, nor from a secure address to a plain one.
  HttpResponse redirected = Fetch(Get("/to-file"));
  EXPECT_FALSE(redirected.Ok());
  EXPECT_TRUE(redirected.body.find("root:") == std::string::npos);
  // From https only https may follow, whatever the case of the scheme; from plain http a redirect
  // may also move up to https.
  EXPECT_STREQ(HttpClient::RedirectProtocolsFor("https://example.org/a"), "https");
  EXPECT_STREQ(HttpClient::RedirectProtocolsFor("HTTPS://example.org/a"), "https");
  EXPECT_STREQ(HttpClient::RedirectProtocolsFor("http://127.0.0.1/a"), "http,https");
}

TEST_F(Http, AnswersForAnOwnerThatWentAwayAreDropped) {
  server.server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  server.Start();
  auto owner = std::make_shared<int>(0);
  int calls = 0;
  // The last argument ties the callback to an owner. Resetting the test's pointer right after must
  // leave the owner dead, so the client may not keep it alive.
  client.Send(Get("/x"), [&](const HttpResponse&) { ++calls; }, owner);
  owner.reset();
  // Waits for the transfer to finish without pumping, so the answer is ready but undelivered when
  // Pump runs and has to be dropped there.
  for (int i = 0; i < 200 && client.InFlight() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  queue.Pump();
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientShutdown, AbortsTransfersInFlightWithoutDeliveringThem) {
  LoopbackServer server;
  server.server().Get("/never", [&](const httplib::Request&, httplib::Response&) { server.Hold(); });
  server.Start();
  MainThreadQueue queue;
  int calls = 0;
  auto start = std::chrono::steady_clock::now();
  {
    // The inner scope ends with the client's destructor, which is what this test measures. The
    // queue lives outside it so it can be pumped afterwards.
    HttpClient client(HttpClient::Options{1, &queue});
    HttpRequest r;
    r.url = server.Url("/never");  // the game's own 10 s limit
    client.Send(r, [&](const HttpResponse&) { ++calls; });
    // Gives the request time to reach the handler, so that shutdown meets a transfer that is under
    // way.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Pumping after the client is gone would run any callback the aborted transfer had left behind.
  queue.Pump();
  EXPECT_EQ(calls, 0);
  EXPECT_LT(seconds, 8.0) << "shutting down waited for the transfer's own time-out";
}
