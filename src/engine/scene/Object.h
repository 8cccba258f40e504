// Identity of scene objects and components, and references that notice destruction.
//
// Game code keeps references to other objects (the held weapon, the platform under the
// feet, the last attacker). Those objects can be destroyed at any time, so such fields are
// `Ref<T>`: a pointer plus a generation that reads as empty once the target is gone.
#pragma once

#include <cstdint>
#include <type_traits>

namespace rb {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the run; never reused.
  uint64_t InstanceId() const { return id_; }
  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return gen_; }
  // True once destruction has been requested (the object still exists until the end of
  // the current step or frame).
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  Object();
  void MarkDestroyRequested() { destroyRequested_ = true; }

 private:
  friend class World;
  uint64_t id_;
  uint32_t slot_;
  uint32_t gen_;
  bool destroyRequested_ = false;
};

namespace detail {
// Current generation of a slot; a slot's generation changes when its object dies.
uint32_t SlotGeneration(uint32_t slot);
}  // namespace detail

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  Ref(T& p) { Reset(&p); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    if (U* u = o.Get()) Reset(static_cast<T*>(u));
  }

  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p) {
      const Object* o = static_cast<const Object*>(p);
      slot_ = o->Slot();
      gen_ = o->Generation();
    }
  }
  // The object, or nullptr when it never was set or has been destroyed.
  T* Get() const { return (ptr_ && detail::SlotGeneration(slot_) == gen_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace rb
