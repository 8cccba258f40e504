// Bounded cache of clips resampled for one pitch. PlayRandomSound gives every shot a slightly
// different pitch, so pitches are rounded to 1 % and the resampled data is kept for reuse.
// Entries in use by a playing voice are pinned and never evicted; when the cache is over its
// byte budget the least recently used free entries go first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rb::audio {

class PitchCache {
 public:
  struct Entry {
    int32_t clip = -1;
    int32_t pitchPercent = 100;
    std::vector<int16_t> pcm;
    void* handle = nullptr;  // owner's per-entry object (the mixer chunk), freed through onFree
    int users = 0;
    uint64_t lastUse = 0;
    bool orphaned = false;  // its clip was replaced; dropped once no voice uses it
  };
  using Builder = std::function<std::vector<int16_t>()>;
  using FreeHandle = std::function<void(void*)>;

  explicit PitchCache(size_t maxBytes, FreeHandle onFree = {});
  ~PitchCache();
  PitchCache(const PitchCache&) = delete;
  PitchCache& operator=(const PitchCache&) = delete;

  static int32_t PitchPercent(float pitch);

  // Finds or builds (with `build`) the entry of this clip and pitch, and pins it.
  Entry* Acquire(int32_t clip, float pitch, const Builder& build);
  // Unpins an entry handed out by Acquire.
  void Release(Entry* entry);
  // Forgets every entry of a clip (free ones now, pinned ones when released).
  void DropClip(int32_t clip);
  void Clear();

  size_t Size() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }
  size_t MaxBytes() const { return maxBytes_; }

 private:
  void Erase(size_t index);
  void Trim();
  size_t maxBytes_;
  FreeHandle onFree_;
  std::vector<std::unique_ptr<Entry>> entries_;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
};

}  // namespace rb::audio
