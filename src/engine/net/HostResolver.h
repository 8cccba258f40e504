// Host-name lookups (DNS) off the game thread, each bounded by a time-out: the system
// resolver cannot be interrupted, so a lookup that takes too long is reported as timed out
// and left to finish on its own thread, touching nothing but its own result.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/MainThreadQueue.h"
#include "engine/net/WorkerPool.h"

namespace rb::net {

struct ResolveResult {
  bool ok = false;
  bool timedOut = false;
  std::string error;                   // the resolver's message when not ok
  std::vector<std::string> addresses;  // numeric addresses when ok
};

// A blocking lookup; the system's getaddrinfo by default, a scripted one in tests.
using ResolveFunction = std::function<ResolveResult(const std::string& host)>;
ResolveResult SystemResolve(const std::string& host);

class HostResolver {
 public:
  explicit HostResolver(ResolveFunction resolve = SystemResolve, MainThreadQueue* queue = nullptr);
  ~HostResolver();
  HostResolver(const HostResolver&) = delete;
  HostResolver& operator=(const HostResolver&) = delete;

  // Looks `host` up on a worker thread; `done` runs on the game thread (unless `owner`
  // expired), at the latest about `timeoutSeconds` after the lookup started.
  void Resolve(std::string host, float timeoutSeconds, std::function<void(const ResolveResult&)> done,
               std::weak_ptr<const void> owner = {});
  // Runs `work` on a worker thread (it may call ResolveBlocking) and hands its result to
  // `done` on the game thread.
  template <typename R>
  void Run(std::function<R()> work, std::function<void(R)> done, std::weak_ptr<const void> owner = {});

  // For worker threads: one lookup that gives up after `timeoutSeconds`.
  ResolveResult ResolveBlocking(const std::string& host, float timeoutSeconds) const;

  void Shutdown() { pool_.Stop(); }

 private:
  void Submit(std::function<void()> work, std::function<void()> deliver);  // helper of Run
  ResolveFunction resolve_;
  MainThreadQueue& queue_;
  WorkerPool pool_;
};

template <typename R>
void HostResolver::Run(std::function<R()> work, std::function<void(R)> done, std::weak_ptr<const void> owner) {
  const std::weak_ptr<const void> none;
  const bool hasOwner = owner.owner_before(none) || none.owner_before(owner);
  auto result = std::make_shared<R>();
  Submit([work = std::move(work), result] { *result = work(); },
         [done = std::move(done), result, owner = std::move(owner), hasOwner] {
           if (hasOwner && owner.expired()) return;
           if (done) done(std::move(*result));
         });
}

}  // namespace rb::net
