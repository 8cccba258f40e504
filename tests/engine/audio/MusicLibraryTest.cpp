// The music library: tracks read from a folder when first needed, nothing synthesized for a
// silent device, a heard device's track synthesized on a worker and taken in when done, and
// no more than two synthesized tracks kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/Log.h"
#include "engine/audio/MusicLibrary.h"
#include "support/ScratchFiles.h"
#include "support/TinyTrack.h"

namespace rb {
namespace {

using testmusic::TinyTrack;

// Polls Request until the track's clip is ready, since that call both starts the synthesis and
// takes in its result. After 20 s it gives up with an invalid id, so callers must check what they
// get. Tests on a heard device need it because the worker finishes at an unknown time, while a
// silent device answers the first Request.
ClipId WaitForClip(MusicLibrary& lib, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ClipId c = lib.Request(name); c.IsValid()) return c;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return {};
}

// The silent device gets a clip with the track's length and no samples, so playback can be timed
// without any synthesis. Asking twice for an unknown name logs it once, which keeps a request
// repeated each frame from flooding the log.
TEST(MusicLibrary, ASilentDeviceGetsTheTrackAtOnceAndNothingIsSynthesized) {
  AudioDevice device;
  device.Open(true);
  MusicLibrary lib(device);
  lib.Add(TinyTrack("a"));
  const ClipId clip = lib.Request("a");
  ASSERT_TRUE(clip.IsValid());
  EXPECT_EQ(lib.Pending(), 0u);
  EXPECT_FALSE(device.HasSamples(clip));
  EXPECT_FLOAT_EQ(device.ClipDuration(clip), 0.5f);
  EXPECT_EQ(lib.Request("a"), clip);

  log::Capture cap;
  EXPECT_FALSE(lib.Request("nothing").IsValid());
  EXPECT_FALSE(lib.Request("nothing").IsValid());
  EXPECT_EQ(cap.Count("no track 'nothing'"), 1);
}

// SetFolder just remembers the path, and the first question about tracks reads the files. A broken
// file costs its own track and a log line, not the rest of the folder.
TEST(MusicLibrary, ReadsTheFolderWhenFirstAskedAndSkipsBadFiles) {
  testfiles::TempDir dir;
  testfiles::WriteBytes(dir.File("instruments.json"),
                        R"({"instruments": [{"name": "beep", "layers": [{"wave": "sine", "freq": 1}]}]})");
  const std::string track = R"({"name": "%s", "role": "%s", "tempo": 120, "sections": [{"name": "A", "bars": 1, "parts": [
    {"instrument": "beep", "bars": "A4 - - - . . . . C5 - - - . . . ."}]}]})";
  // Each replace takes the first \"%s\" still in the text, so the name has to be filled in before
  // the role.
  auto write = [&](const char* file, const char* name, const char* role) {
    std::string text = track;
    text.replace(text.find("%s"), 2, name);
    text.replace(text.find("%s"), 2, role);
    testfiles::WriteBytes(dir.File(file), text);
  };
  write("b_theme.json", "theme", "menu");
  write("a_fight.json", "zeta", "fight");
  write("c_fight.json", "alpha", "fight");
  // This one is cut off and fails as JSON. The next parses but names an instrument that is not in
  // the kit, so it is refused later, with a different message.
  testfiles::WriteBytes(dir.File("d_broken.json"), "{\"name\": ");
  testfiles::WriteBytes(dir.File("e_bad.json"), R"({"name": "bad", "tempo": 120, "sections": [{"name": "A", "bars": 1,
    "parts": [{"instrument": "tuba", "bars": "x"}]}]})");
  testfiles::WriteBytes(dir.File("notes.txt"), "not music");

  AudioDevice device;
  MusicLibrary lib(device);
  log::Capture cap;
  lib.SetFolder(dir.Path().string());
  EXPECT_EQ(cap.Text(), "") << "nothing is read before it is needed";
  // The order follows track names, not file names: \"zeta\" is in a_fight.json and still comes
  // second.
  EXPECT_EQ(lib.TracksWithRole("fight"), (std::vector<std::string>{"alpha", "zeta"}));
  EXPECT_EQ(lib.TracksWithRole("menu"), (std::vector<std::string>{"theme"}));
  ASSERT_NE(lib.Find("theme"), nullptr);
  // One bar of four beats at 120 beats a minute lasts 2 s.
  EXPECT_DOUBLE_EQ(lib.Find("theme")->Seconds(), 2.0);
  EXPECT_TRUE(cap.Contains("d_broken.json is not valid JSON"));
  EXPECT_TRUE(cap.Contains("e_bad.json: track skipped"));
  EXPECT_TRUE(cap.Contains("3 tracks"));

  MusicLibrary none(device);
  none.SetFolder(dir.File("missing"));
  EXPECT_TRUE(none.TracksWithRole("menu").empty());
}

// SDL's dummy driver: a device that is heard, with no sound card.
class HeardDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(device.Open(false));
  }
  void TearDown() override {
    // Frees the process-wide mixer so that the next test can open it. Libraries are locals of the
    // test bodies, so they are gone before their device closes.
    device.Close();
    unsetenv("SDL_AUDIODRIVER");
  }
  AudioDevice device;
};

TEST_F(HeardDevice, TheTrackIsSynthesizedOnAWorkerAndTakenInWhenDone) {
  MusicLibrary lib(device);
  lib.Add(TinyTrack("a"));
  EXPECT_FALSE(lib.Request("a").IsValid()) << "the first ask starts the synthesis and does not wait for it";
  EXPECT_EQ(lib.Pending(), 1u);
  lib.Request("a");
  // The worker may already have finished and been taken in by this second request, so 0 is as
  // correct as 1.
  EXPECT_LE(lib.Pending(), 1u) << "asking again starts no second synthesis";
  const ClipId clip = WaitForClip(lib, "a");
  ASSERT_TRUE(clip.IsValid());
  EXPECT_EQ(lib.Pending(), 0u);
  EXPECT_TRUE(device.HasSamples(clip));
  EXPECT_NEAR(device.ClipDuration(clip), 0.5f, 1e-3f);
  const VoiceId v = device.Play(clip, {.loop = true});
  EXPECT_TRUE(device.IsPlaying(v));
}

// Requesting a track marks it as recently used, and a third synthesized track pushes out the
// samples of the one asked for longest ago.
TEST_F(HeardDevice, OnlyTheTwoTracksAskedForLastKeepTheirSamples) {
  MusicLibrary lib(device);
  for (const char* n : {"a", "b", "c"}) lib.Add(TinyTrack(n));
  const ClipId a = WaitForClip(lib, "a");
  const ClipId b = WaitForClip(lib, "b");
  ASSERT_TRUE(a.IsValid() && b.IsValid());
  lib.Request("a");  // a is asked for again: b is now the older one
  const ClipId c = WaitForClip(lib, "c");
  ASSERT_TRUE(c.IsValid());
  EXPECT_TRUE(device.HasSamples(a));
  EXPECT_FALSE(device.HasSamples(b));
  EXPECT_TRUE(device.HasSamples(c));
  EXPECT_FALSE(lib.Request("b").IsValid()) << "an unloaded track is synthesized again";
  // The clip kept its id while its samples were gone, so a reload comes back under the same id.
  EXPECT_EQ(WaitForClip(lib, "b"), b);
}

// The library is destroyed while a long synthesis may still be running. Its worker has to stop
// before the device it was made for goes away.
TEST_F(HeardDevice, ALibraryGoingAwayStopsItsWorker) {
  MusicScore big = TinyTrack("big");
  big.beats = 480;  // two minutes of notes
  // One note a beat, with pitches climbing from 60 to 71 and starting over, gives the worker
  // enough to do to be caught midway.
  for (int i = 0; i < 480; ++i) big.notes.push_back({static_cast<double>(i), 1, 0, 60 + i % 12, 1});
  {
    MusicLibrary lib(device);
    lib.Add(big);
    EXPECT_FALSE(lib.Request("big").IsValid());
  }  // waits for the cancelled synthesis; a hang here fails by timeout
  SUCCEED();
}

}  // namespace
}  // namespace rb
