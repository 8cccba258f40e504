// Multicast events: listeners join and leave at any time, also while the event is being
// raised (a listener added during a raise is first called by the next raise; one removed
// during a raise is not called afterwards). A raise with no listeners does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rb {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Add(Handler h) {
    Id id = ++nextId_;
    entries_.push_back({id, std::move(h)});
    return id;
  }
  Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
  void Remove(Id id) {
    for (auto& e : entries_) {
      if (e.id == id) { e.id = 0; dirty_ = true; }
    }
    if (raising_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.id = 0;
    dirty_ = true;
    if (raising_ == 0) Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.id != 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    // Ends the raise also when a listener throws, so later removals still free their slots.
    struct Raise {
      Event& e;
      explicit Raise(Event& ev) : e(ev) { ++e.raising_; }
      ~Raise() {
        if (--e.raising_ == 0 && e.dirty_) e.Compact();
      }
    } raise(*this);
    size_t n = entries_.size();  // listeners added during the raise wait for the next one
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].id == 0) continue;
      Handler h = entries_[i].fn;  // copy: the handler may remove itself
      h(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Id id;
    Handler fn;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    dirty_ = false;
  }
  std::vector<Entry> entries_;
  Id nextId_ = 0;
  int raising_ = 0;
  bool dirty_ = false;
};

// Leaves an event when it goes out of scope.
template <typename... Args>
class EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(Event<Args...>& e, typename Event<Args...>::Handler h) : event_(&e), id_(e.Add(std::move(h))) {}
  ~EventSubscription() { Reset(); }
  EventSubscription(EventSubscription&& o) noexcept : event_(std::exchange(o.event_, nullptr)), id_(o.id_) {}
  EventSubscription& operator=(EventSubscription&& o) noexcept {
    if (this != &o) { Reset(); event_ = std::exchange(o.event_, nullptr); id_ = o.id_; }
    return *this;
  }
  void Reset() {
    if (event_) event_->Remove(id_);
    event_ = nullptr;
  }

 private:
  Event<Args...>* event_ = nullptr;
  typename Event<Args...>::Id id_ = 0;
};

}  // namespace rb
