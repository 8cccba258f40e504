/*
 * Keeps resampled PCM under a clip number and a whole-percent pitch, and counts the users of each
 * copy. Acquire raises the count and Release lowers it, so the two must be paired: Trim evicts
 * only entries whose count is zero. Entries leave through Erase, which keeps the byte total and
 * the freeing of handles in step.
 */
#include "engine/audio/PitchCache.h"

#include <cmath>

namespace rb::audio {

PitchCache::PitchCache(size_t maxBytes, FreeHandle onFree) : maxBytes_(maxBytes), onFree_(std::move(onFree)) {}

PitchCache::~PitchCache() { Clear(); }

int32_t PitchCache::PitchPercent(float pitch) { return static_cast<int32_t>(std::lround(pitch * 100.0f)); }

PitchCache::Entry* PitchCache::Acquire(int32_t clip, float pitch, const Builder& build) {
  const int32_t percent = PitchPercent(pitch);
  for (auto& e : entries_) {
    if (e->clip == clip && e->pitchPercent == percent && !e->orphaned) {
      ++e->users;
      e->lastUse = ++clock_;
      return e.get();
    }
  }
  auto e = std::make_unique<Entry>();
  e->clip = clip;
  e->pitchPercent = percent;
  e->pcm = build();
  e->users = 1;
  e->lastUse = ++clock_;
  bytes_ += e->pcm.size() * sizeof(int16_t);
  entries_.push_back(std::move(e));
  Entry* added = entries_.back().get();
  // The new entry already counts one user, so this cannot free what is about to be returned, even
  // if it exceeds the budget by itself.
  Trim();
  return added;
}

void PitchCache::Release(Entry* entry) {
  if (!entry) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].get() != entry) continue;
    if (entry->users > 0) --entry->users;
    if (entry->users == 0 && entry->orphaned) Erase(i);
    else Trim();
    return;
  }
}

void PitchCache::DropClip(int32_t clip) {
  // Runs backwards because Erase shifts later entries down; a forward walk would skip the one
  // after each erased entry.
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& e = *entries_[i];
    if (e.clip != clip) continue;
    if (e.users == 0) Erase(i);
    else e.orphaned = true;
  }
}

void PitchCache::Clear() {
  while (!entries_.empty()) Erase(entries_.size() - 1);
}

void PitchCache::Erase(size_t index) {
  Entry& e = *entries_[index];
  if (e.handle && onFree_) onFree_(e.handle);
  bytes_ -= e.pcm.size() * sizeof(int16_t);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void PitchCache::Trim() {
  while (bytes_ > maxBytes_) {
    size_t oldest = entries_.size();
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->users != 0) continue;
      if (oldest == entries_.size() || entries_[i]->lastUse < entries_[oldest]->lastUse) oldest = i;
    }
    if (oldest == entries_.size()) return;  // everything left is playing
    Erase(oldest);
  }
}

}  // namespace rb::audio
