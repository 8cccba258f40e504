#include "engine/scene/Object.h"

#include <vector>

namespace rb {

namespace {
// Slot table: generation per slot; odd generations are live. Single-threaded (game thread).
struct Slots {
  std::vector<uint32_t> gens{0};  // slot 0 is never used
  std::vector<uint32_t> freeList;
  uint64_t nextId = 1;
};
Slots& S() {
  static Slots s;
  return s;
}
}  // namespace

namespace detail {
uint32_t SlotGeneration(uint32_t slot) {
  const auto& g = S().gens;
  return slot < g.size() ? g[slot] : 0;
}
}  // namespace detail

Object::Object() {
  Slots& s = S();
  id_ = s.nextId++;
  if (!s.freeList.empty()) {
    slot_ = s.freeList.back();
    s.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(s.gens.size());
    s.gens.push_back(0);
  }
  gen_ = ++s.gens[slot_];  // now odd: live
}

Object::~Object() {
  Slots& s = S();
  ++s.gens[slot_];  // even: dead; every Ref to it now reads empty
  s.freeList.push_back(slot_);
}

}  // namespace rb
