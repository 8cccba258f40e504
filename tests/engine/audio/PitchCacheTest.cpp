// Resampling clips for a pitch and the bounded cache of the results.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/PitchCache.h"
#include "engine/audio/Resample.h"

namespace rb::audio {
namespace {

TEST(Resample, PitchChangesLengthAndInterpolates) {
  const std::vector<float> ramp = {0.0f, 0.5f, 1.0f, 0.5f};
  // Same rate, pitch 0.5: every source step is two output frames, midpoints interpolated.
  const auto slow = ResampleToS16(ramp, 44100, 0.5f, 44100, 1);
  ASSERT_EQ(slow.size(), 8u);
  EXPECT_EQ(slow[1], 8192);  // 0.25
  EXPECT_EQ(slow[4], 32767);
  // Pitch 2 halves the frames; stereo repeats each frame.
  const auto fast = ResampleToS16(ramp, 44100, 2.0f, 44100, 2);
  ASSERT_EQ(fast.size(), 4u);
  EXPECT_EQ(fast[0], fast[1]);
  EXPECT_EQ(fast[2], 32767);
  // A 22050 Hz clip on a 44100 Hz device at pitch 1 keeps its duration.
  EXPECT_EQ(ResampledFrames(22050, 22050, 1.0f, 44100), 44100u);
  EXPECT_TRUE(ResampleToS16({}, 44100, 1.0f, 44100, 2).empty());
  EXPECT_EQ(ResampleToS16(std::vector<float>{3.0f, -3.0f}, 44100, 1, 44100, 1), (std::vector<int16_t>{32767, -32767}));
}

struct PitchCacheTest : ::testing::Test {
  PitchCache::Builder Build(size_t samples) {
    return [this, samples] {
      ++builds;
      return std::vector<int16_t>(samples);
    };
  }
  int builds = 0;
  std::vector<intptr_t> freed;  // declared before the cache, which frees into it when destroyed
  PitchCache cache{1300, [this](void* h) { freed.push_back(reinterpret_cast<intptr_t>(h)); }};
};

TEST_F(PitchCacheTest, PitchesWithinOnePercentShareAnEntry) {
  PitchCache::Entry* a = cache.Acquire(0, 1.004f, Build(10));
  PitchCache::Entry* b = cache.Acquire(0, 0.996f, Build(10));
  PitchCache::Entry* c = cache.Acquire(0, 1.01f, Build(10));
  PitchCache::Entry* d = cache.Acquire(1, 1.0f, Build(10));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, d);
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(a->users, 2);
  EXPECT_EQ(cache.Bytes(), 60u);
}

TEST_F(PitchCacheTest, OverBudgetEvictsTheLeastRecentlyUsedFreeEntries) {
  auto add = [&](int clip, intptr_t handle) {
    PitchCache::Entry* e = cache.Acquire(clip, 1.0f, Build(200));  // 400 bytes each
    e->handle = reinterpret_cast<void*>(handle);
    return e;
  };
  PitchCache::Entry* playing = add(0, 100);
  PitchCache::Entry* old = add(1, 101);
  cache.Release(old);
  PitchCache::Entry* recent = add(2, 102);
  cache.Release(recent);
  cache.Acquire(1, 1.0f, Build(200));  // touch clip 1: now clip 2 is the oldest free one
  cache.Release(old);
  EXPECT_EQ(builds, 3);
  add(3, 103);  // 1600 bytes > 1300: one free entry must go
  EXPECT_EQ(freed, (std::vector<intptr_t>{102}));
  add(4, 104);
  EXPECT_EQ(freed, (std::vector<intptr_t>{102, 101}));
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(playing->users, 1);

  // When everything is playing the cache runs over its budget rather than free a chunk in use.
  add(5, 105);
  EXPECT_EQ(cache.Size(), 4u);
  EXPECT_GT(cache.Bytes(), cache.MaxBytes());
  EXPECT_EQ(freed.size(), 2u);
}

TEST_F(PitchCacheTest, DroppedClipsGoNowOrWhenTheirLastVoiceEnds) {
  PitchCache::Entry* playing = cache.Acquire(0, 1.0f, Build(10));
  playing->handle = reinterpret_cast<void*>(1);
  PitchCache::Entry* idle = cache.Acquire(0, 1.5f, Build(10));
  idle->handle = reinterpret_cast<void*>(2);
  cache.Release(idle);
  cache.DropClip(0);
  EXPECT_EQ(freed, (std::vector<intptr_t>{2}));
  // New plays of the replaced clip build afresh instead of reusing the old samples.
  PitchCache::Entry* fresh = cache.Acquire(0, 1.0f, Build(10));
  EXPECT_NE(fresh, playing);
  cache.Release(playing);
  EXPECT_EQ(freed, (std::vector<intptr_t>{2, 1}));
  EXPECT_EQ(cache.Size(), 1u);
}

}  // namespace
}  // namespace rb::audio
