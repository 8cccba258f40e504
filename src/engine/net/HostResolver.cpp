/*
 * Runs host lookups away from the game thread and brings the answers back through a queue. Resolve
 * goes through Run to Submit, whose pool job calls ResolveBlocking; that starts a detached thread
 * for the lookup itself and waits for it until a deadline. The result is then posted to the queue
 * for delivery. Stopping the pool ends the waits early and drops results not yet posted.
 */
#include "engine/net/HostResolver.h"

#include <netdb.h>
#include <arpa/inet.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/Log.h"

namespace rb::net {

ResolveResult SystemResolve(const std::string& host) {
  ResolveResult r;
  if (host.empty()) {
    r.error = "empty host name";
    return r;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once per type, giving duplicates.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    r.error = gai_strerror(rc);
    return r;
  }
  for (addrinfo* a = list; a; a = a->ai_next) {
    char buf[INET6_ADDRSTRLEN] = {0};
    const void* src = nullptr;
    if (a->ai_family == AF_INET) src = &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
    if (a->ai_family == AF_INET6) src = &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr;
    if (src && inet_ntop(a->ai_family, src, buf, sizeof buf)) r.addresses.emplace_back(buf);
  }
  freeaddrinfo(list);
  // Entries of other families or that fail to convert are skipped, so success depends on the list,
  // not on the return code.
  r.ok = !r.addresses.empty();
  if (!r.ok) r.error = "no addresses";
  return r;
}

HostResolver::HostResolver(ResolveFunction resolve, MainThreadQueue* queue)
    : resolve_(resolve ? std::move(resolve) : ResolveFunction(SystemResolve)),
      queue_(queue ? *queue : MainThread()),
      pool_(2) {}

HostResolver::~HostResolver() { pool_.Stop(); }

ResolveResult HostResolver::ResolveBlocking(const std::string& host, float timeoutSeconds) const {
  struct Shared {
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
    ResolveResult result;
  };
  // Shared ownership keeps this state alive for the detached thread after the waiter has given up
  // and returned. The thread also takes copies of resolve_ and host, so it does not need the
  // resolver object.
  auto shared = std::make_shared<Shared>();
  // The lookup runs on its own thread so that this one can stop waiting for it.
  std::thread([shared, resolve = resolve_, host] {
    ResolveResult r;
    try {
      r = resolve(host);
    } catch (const std::exception& e) {
      r.error = e.what();
    }
    std::lock_guard<std::mutex> lock(shared->mu);
    shared->result = std::move(r);
    shared->done = true;
    shared->cv.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(shared->mu);
  // A zero or negative time-out puts the deadline at now, so only a lookup that has already
  // finished is reported.
  const auto giveUp = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<float>(timeoutSeconds > 0 ? timeoutSeconds : 0));
  // Short slices, so that a shutdown does not wait out a slow lookup.
  while (!shared->done && !pool_.stopping() && std::chrono::steady_clock::now() < giveUp) {
    // Waiting releases the mutex, which the lookup thread needs to store its result.
    shared->cv.wait_for(lock, std::chrono::milliseconds(50));
  }
  if (!shared->done) {
    ResolveResult r;
    r.timedOut = true;
    r.error = "the lookup of " + host + " took longer than " + fmt::format("{:g}", timeoutSeconds) + " s";
    return r;
  }
  return shared->result;
}

void HostResolver::Resolve(std::string host, float timeoutSeconds, std::function<void(const ResolveResult&)> done,
                           std::weak_ptr<const void> owner) {
  // The time-out starts when a worker enters ResolveBlocking, so time spent queued in the pool
  // comes on top.
  Run<ResolveResult>([this, host = std::move(host), timeoutSeconds] { return ResolveBlocking(host, timeoutSeconds); },
                     [done = std::move(done)](ResolveResult r) {
                       if (done) done(r);
                     },
                     std::move(owner));
}

void HostResolver::Submit(std::function<void()> work, std::function<void()> deliver) {
  bool ok = pool_.Submit([this, work = std::move(work), deliver = std::move(deliver)]() mutable {
    work();
    if (pool_.stopping()) return;
    queue_.Post(std::move(deliver));
  });
  if (!ok) log::Warn("net: lookup refused, the resolver has shut down");
}

}  // namespace rb::net
