// Clips, voices, pause and groups of the audio device: silent mode as headless runs use it,
// and the real SDL_mixer path on SDL's dummy sound driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>

#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundSet.h"

namespace rb {
namespace {

// Checks how the audio device times, pauses, mixes and stops voices, first without a sound card
// and then through SDL_mixer. In silent mode time moves just when a test calls Update, so lengths
// can be counted exactly in frames of 1/60 s: a half-second clip lasts 30. With the dummy driver
// sound is consumed in real time, so those tests wait with a deadline and look at the mixer's
// channels directly. Clips come first, then Play returns a voice id that later calls use, and
// Update collects finished voices and takes in clips made on workers.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so clip ids, groups and voices do not carry over
// from one test to the next.
class SilentDevice : public ::testing::Test {
 protected:
  // 11025 samples at 22050 Hz make 0.5 s, the length that the frame counts in these tests are
  // derived from.
  void SetUp() override {
    device.Open(true);
    halfSecond = device.AddClip("half", std::vector<float>(11025, 0.25f), 22050);
  }
  // Returns how many updates the voice survived. The check comes before the update, so a voice
  // that is already over gives 0. A result equal to the limit means the voice was still playing at
  // the last check, which keeps a looping or paused voice from hanging the test.
  int FramesUntilDone(VoiceId v, int limit = 1000) {
    for (int f = 0; f < limit; ++f) {
      if (!device.IsPlaying(v)) return f;
      device.Update(kFrame);
    }
    return limit;
  }
  AudioDevice device;
  ClipId halfSecond;
};

TEST_F(SilentDevice, VoiceEndsAfterItsClipAtItsPitch) {
  EXPECT_TRUE(device.IsSilent());
  EXPECT_FLOAT_EQ(device.ClipDuration(halfSecond), 0.5f);
  struct Case {
    float pitch;
    int frames;
  };
  // Expected frames are 0.5 s * 60 / pitch: pitch 2 gives 15, and 1.2 gives 25.
  for (Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}, Case{1.2f, 25}}) {
    const VoiceId v = device.Play(halfSecond, {.pitch = c.pitch});
    EXPECT_EQ(FramesUntilDone(v), c.frames) << c.pitch;
  }
  EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST_F(SilentDevice, LoopsRunUntilStopped) {
  const VoiceId v = device.Play(halfSecond, {.loop = true});
  // Getting the limit back is the pass here: 600 frames are 10 s, twenty times the clip's length.
  EXPECT_EQ(FramesUntilDone(v, 600), 600);
  device.Stop(v);
  EXPECT_FALSE(device.IsPlaying(v));
}

// At the pause the fight voice has played 15 of its 30 frames. The menu voice ignores the pause
// and runs out during the 100 paused frames, while a voice started during the pause is valid but
// stays at its beginning.
TEST_F(SilentDevice, PauseHoldsVoicesExceptThoseThatIgnoreIt) {
  const VoiceId fight = device.Play(halfSecond);
  const VoiceId menu = device.Play(halfSecond, {.ignorePause = true});
  for (int f = 0; f < 15; ++f) device.Update(kFrame);
  device.PauseAll(true);
  const VoiceId startedWhilePaused = device.Play(halfSecond);
  for (int f = 0; f < 100; ++f) device.Update(kFrame);
  EXPECT_TRUE(device.IsPlaying(fight));
  EXPECT_TRUE(device.IsPlaying(startedWhilePaused));
  EXPECT_FALSE(device.IsPlaying(menu));

  device.PauseAll(false);
  EXPECT_EQ(FramesUntilDone(fight), 15);  // the half it had left
  EXPECT_TRUE(device.IsPlaying(startedWhilePaused));
  // It ran alongside the fight voice for the 15 frames counted above, so 15 of its 30 are left.
  EXPECT_EQ(FramesUntilDone(startedWhilePaused), 15);
}

// A voice id pairs a slot with a generation. Stopping a voice frees its slot for the next Play,
// and the changed generation keeps the old id from stopping or changing the voice that now sits
// there.
TEST_F(SilentDevice, StaleAndInvalidIdsAreIgnored) {
  const VoiceId old = device.Play(halfSecond, {.volume = 0.5f});
  device.Stop(old);
  const VoiceId fresh = device.Play(halfSecond, {.volume = 0.8f});
  ASSERT_EQ(fresh.slot, old.slot) << "the freed slot is reused";
  EXPECT_NE(fresh, old);

  device.Stop(old);
  device.SetVolume(old, 0.1f);
  EXPECT_FALSE(device.IsPlaying(old));
  EXPECT_EQ(device.VoiceGain(old), 0.0f);
  EXPECT_TRUE(device.IsPlaying(fresh));
  EXPECT_FLOAT_EQ(device.VoiceGain(fresh), 0.8f);

  // The default id, a slot number of 9999 and the right slot with a wrong generation must each be
  // ignored without touching the fresh voice.
  for (VoiceId bogus : {VoiceId{}, VoiceId{9999, 1}, VoiceId{fresh.slot, fresh.generation + 7}}) {
    device.Stop(bogus);
    device.SetVolume(bogus, 0);
    EXPECT_FALSE(device.IsPlaying(bogus));
  }
  EXPECT_TRUE(device.IsPlaying(fresh));
  EXPECT_FALSE(device.Play(ClipId{}).IsValid());
  EXPECT_FALSE(device.Play(ClipId{99}).IsValid());
}

// A voice's gain is its own volume times the gains of its group and the groups above it. With
// master at -6.0206 dB, a factor of 0.5, the voice at 0.5 ends at 0.25. The ungrouped voice is
// outside the tree and keeps its 0.5.
TEST_F(SilentDevice, GroupLevelsReachPlayingVoicesAtOnce) {
  const GroupId master = device.CreateGroup("master");
  const GroupId effects = device.CreateGroup("effects", master);
  const VoiceId v = device.Play(halfSecond, {.volume = 0.5f, .group = effects});
  const VoiceId ungrouped = device.Play(halfSecond, {.volume = 0.5f});
  device.SetGroupDb(master, -6.0206f);
  EXPECT_NEAR(device.VoiceGain(v), 0.25f, 1e-4f);
  device.SetGroupDb(effects, -80);
  EXPECT_EQ(device.VoiceGain(v), 0.0f);
  EXPECT_TRUE(device.IsPlaying(v)) << "a silenced voice still plays on";
  EXPECT_FLOAT_EQ(device.VoiceGain(ungrouped), 0.5f);
  EXPECT_EQ(device.FindGroup("effects"), effects);
  EXPECT_FLOAT_EQ(device.GetGroupDb(effects), -80);
}

// Each holder has its own pause flag, and voices move again when no holder is left. Restoring the
// window must not end a pause that the game asked for.
TEST_F(SilentDevice, WindowAndGamePauseHoldVoicesIndependently) {
  const VoiceId v = device.Play(halfSecond);
  device.PauseAll(true, AudioDevice::PauseHolder::Game);
  device.PauseAll(true, AudioDevice::PauseHolder::Window);  // minimised during the pause menu
  device.PauseAll(false, AudioDevice::PauseHolder::Window);  // back: the game still holds it
  EXPECT_TRUE(device.IsPausedBy(AudioDevice::PauseHolder::Game));
  EXPECT_FALSE(device.IsPausedBy(AudioDevice::PauseHolder::Window));
  for (int f = 0; f < 100; ++f) device.Update(kFrame);
  EXPECT_TRUE(device.IsPlaying(v));
  device.PauseAll(false, AudioDevice::PauseHolder::Game);
  EXPECT_FALSE(device.IsPaused());
  // All 30 frames remain, so none of the 100 updates under the pause counted against the voice.
  EXPECT_EQ(FramesUntilDone(v), 30);
}

// The default group is looked up for voices already playing, not just at Play: the effect started
// before SetDefaultGroup and still drops from 0.5 to 0.25. The song names its own group and stays
// at 1.
TEST_F(SilentDevice, VoicesWithoutAGroupTakeTheDefaultOne) {
  const GroupId sound = device.CreateGroup("sound");
  const GroupId music = device.CreateGroup("music");
  const VoiceId effect = device.Play(halfSecond, {.volume = 0.5f});
  const VoiceId song = device.Play(halfSecond, {.group = music});
  device.SetDefaultGroup(sound);
  device.SetGroupDb(sound, -6.0206f);
  EXPECT_NEAR(device.VoiceGain(effect), 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(device.VoiceGain(song), 1.0f);
  EXPECT_NEAR(device.VoiceGain(device.Play(halfSecond)), 0.5f, 1e-4f);
}

// A silent clip has a length but no samples, which is enough for a silent device to time its
// voices. A length of zero or an empty name is refused with an invalid id.
TEST_F(SilentDevice, SilentClipsKeepTheirLengthAndUnloadedClipsTheirName) {
  log::Capture cap;
  const ClipId song = device.AddSilentClip("song", 40.0f);
  EXPECT_FLOAT_EQ(device.ClipDuration(song), 40.0f);
  EXPECT_FALSE(device.HasSamples(song));
  const VoiceId v = device.Play(song);
  for (int f = 0; f < 60; ++f) device.Update(kFrame);
  EXPECT_TRUE(device.IsPlaying(v));
  EXPECT_FALSE(device.AddSilentClip("never", 0).IsValid());
  EXPECT_FALSE(device.AddSilentClip("", 1).IsValid());

  EXPECT_TRUE(device.HasSamples(halfSecond));
  // Unloading drops the samples but keeps the name and id, so ids held elsewhere stay valid and
  // adding the clip again under that name fills the same id.
  device.UnloadClip(halfSecond);
  EXPECT_FALSE(device.HasSamples(halfSecond));
  EXPECT_EQ(device.FindClip("half"), halfSecond);
  EXPECT_EQ(device.AddClip("half", std::vector<float>(100, 0.1f), 22050), halfSecond);
  EXPECT_TRUE(device.HasSamples(halfSecond));
  device.UnloadClip(ClipId{77});  // ignored
}

// Ten more voices are asked for than there are slots. The extra ones get invalid ids, and the
// refusals leave one log line between them rather than ten.
TEST_F(SilentDevice, StopAllStopsEveryVoiceAndTheVoiceCountIsCapped) {
  log::Capture cap;
  int started = 0;
  // Alternating ignorePause shows that StopAll also stops voices that a pause would leave running.
  for (int i = 0; i < AudioDevice::kMaxVoices + 10; ++i) started += device.Play(halfSecond, {.ignorePause = i % 2 == 0}).IsValid();
  EXPECT_EQ(started, AudioDevice::kMaxVoices);
  EXPECT_EQ(cap.Count("voices are busy"), 1);
  device.StopAll();
  EXPECT_EQ(device.ActiveVoiceCount(), 0);
  EXPECT_TRUE(device.Play(halfSecond).IsValid());
}

// Clips that cannot exist are refused: no name, no samples, or a rate of zero. Bad values inside a
// usable clip or play request are logged and replaced, so a sound is still heard.
TEST_F(SilentDevice, BadClipsAndParamsAreLoggedAndRepaired) {
  log::Capture cap;
  EXPECT_FALSE(device.AddClip("", {0.1f}, 22050).IsValid());
  EXPECT_FALSE(device.AddClip("empty", {}, 22050).IsValid());
  EXPECT_FALSE(device.AddClip("slow", {0.1f}, 0).IsValid());
  EXPECT_EQ(cap.Count("error") + cap.Count("not added"), 3) << cap.Text();
  EXPECT_FALSE(device.FindClip("empty").IsValid());

  const ClipId nan = device.AddClip("nan", {0.1f, std::nanf(""), INFINITY}, 22050);
  EXPECT_TRUE(nan.IsValid());
  EXPECT_TRUE(cap.Contains("2 samples that were not numbers"));

  // A new clip under an old name replaces it.
  EXPECT_EQ(device.AddClip("half", std::vector<float>(22050, 0.0f), 22050), halfSecond);
  EXPECT_FLOAT_EQ(device.ClipDuration(halfSecond), 1.0f);
  // The count covers \"half\" and \"nan\": refused clips take no entry and a replacement adds
  // none.
  EXPECT_EQ(device.ClipCount(), 2u);

  const VoiceId v = device.Play(halfSecond, {.volume = std::nanf(""), .pitch = -3});
  EXPECT_FLOAT_EQ(device.VoiceGain(v), 1.0f);
  EXPECT_TRUE(cap.Contains("volume nan is not a number"));
  EXPECT_TRUE(cap.Contains("pitch -3 cannot be played"));
  // The replaced clip is 1 s long, hence 60 frames at pitch 1. The next line's pitch of 50 is held
  // to 10, which makes 0.1 s or 6 frames.
  EXPECT_EQ(FramesUntilDone(v), 60) << "played at pitch 1";
  EXPECT_EQ(FramesUntilDone(device.Play(halfSecond, {.pitch = 50})), 6) << "clamped to 10x";
}

// SDL's dummy driver consumes sound at the real rate without a sound card.
class DummyDriverDevice : public ::testing::Test {
 protected:
  // SDL reads this variable when its audio starts, so it has to be set before a test opens its
  // device.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

// The voice's slot doubles as the SDL_mixer channel number, which lets the test ask the mixer
// itself what it is doing. The voice loops so that it cannot run out in real time during the
// checks.
TEST_F(DummyDriverDevice, DrivesSdlMixerChannels) {
  AudioDevice device;
  ASSERT_TRUE(device.Open(false)) << SDL_GetError();
  EXPECT_FALSE(device.IsSilent());
  const ClipId clip = device.AddClip("tone", std::vector<float>(44100, 0.5f), 44100);
  const GroupId effects = device.CreateGroup("effects");

  const VoiceId v = device.Play(clip, {.volume = 0.5f, .pitch = 1.004f, .loop = true, .group = effects});
  ASSERT_TRUE(device.IsPlaying(v));
  const int channel = static_cast<int>(v.slot);
  EXPECT_TRUE(Mix_Playing(channel));
  // A volume of -1 queries the channel without changing it. SDL_mixer's full volume is 128, so a
  // gain of 0.5 reads 64, and halving the group makes it 32.
  EXPECT_EQ(Mix_Volume(channel, -1), 64);
  device.SetGroupDb(effects, -6.0206f);
  EXPECT_EQ(Mix_Volume(channel, -1), 32) << "group change reaches the playing channel";

  // 1.004 and 0.996 both round to 100 % and share one resampled chunk.
  const size_t bytes = device.CachedChunkBytes();
  // One second of 16-bit stereo at 44100 Hz: 44100 * 2 * 2 = 176400 bytes.
  EXPECT_EQ(bytes, 44100u * 2 * sizeof(int16_t));
  const VoiceId menu = device.Play(clip, {.pitch = 0.996f, .ignorePause = true});
  EXPECT_EQ(device.CachedChunkBytes(), bytes);
  device.Play(clip, {.pitch = 2.0f});
  // At pitch 2 the clip needs half as many frames, so its own chunk adds half of the first one's
  // bytes.
  EXPECT_EQ(device.CachedChunkBytes(), bytes + bytes / 2);

  device.PauseAll(true);
  EXPECT_TRUE(Mix_Paused(channel));
  EXPECT_FALSE(Mix_Paused(static_cast<int>(menu.slot)));
  device.PauseAll(false);
  EXPECT_FALSE(Mix_Paused(channel));

  device.Stop(v);
  EXPECT_FALSE(Mix_Playing(channel));
  EXPECT_FALSE(device.IsPlaying(v));

  {
    log::Capture cap;
    // Unlike a silent device, an open mixer refuses a clip without samples, and the log says why.
    EXPECT_FALSE(device.Play(device.AddSilentClip("placeholder", 1.0f)).IsValid()) << "nothing to send to the card";
    EXPECT_TRUE(cap.Contains("has no samples"));
  }

  {
    log::Capture cap;
    AudioDevice second;
    // SDL_mixer's state is global to the process, so one device owns it at a time and a second
    // Open must fail until the first is closed.
    EXPECT_FALSE(second.Open(false));
    EXPECT_TRUE(cap.Contains("already owns the mixer"));
  }
  device.Close();
  EXPECT_TRUE(device.IsSilent());
  EXPECT_TRUE(device.Open(false)) << "the mixer is free again after Close";
}

// AddClip can take 16-bit output frames along with the mono samples. The cache holding exactly
// their size after the first Play fits their being used as they are.
TEST_F(DummyDriverDevice, FramesMadeOffTheMainThreadAreUsedByTheFirstPlay) {
  AudioDevice device;
  ASSERT_TRUE(device.Open(false));
  const std::vector<float> mono(1000, 0.5f);
  const size_t frames = 1000u * static_cast<size_t>(device.OutputChannels()) * 44100u / static_cast<size_t>(device.OutputRate());
  std::vector<int16_t> ready(frames, 123);
  const ClipId clip = device.AddClip("song", mono, 44100, ready);
  EXPECT_TRUE(device.IsPlaying(device.Play(clip)));
  EXPECT_EQ(device.CachedChunkBytes(), frames * sizeof(int16_t));

  log::Capture cap;
  // Seven samples cannot match a clip of this length, so the ready frames are reported and the
  // mono samples are kept for conversion at Play.
  const ClipId odd = device.AddClip("odd", mono, 44100, std::vector<int16_t>(7, 0));
  EXPECT_TRUE(cap.Contains("came with 7 ready samples"));
  EXPECT_TRUE(device.IsPlaying(device.Play(odd))) << "converted when played instead";
}

TEST_F(DummyDriverDevice, FinishedChannelsAreCollectedByUpdate) {
  AudioDevice device;
  ASSERT_TRUE(device.Open(false));
  const ClipId blip = device.AddClip("blip", std::vector<float>(441, 0.5f), 44100);  // 10 ms
  const VoiceId v = device.Play(blip);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Update is left out of this loop on purpose: IsPlaying has to notice the end of the channel by
  // itself. The deadline turns a stuck driver into a failure instead of a hang.
  while (device.IsPlaying(v) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(device.IsPlaying(v));
  // Update is what gives the finished voice's slot back and lets go of its chunk.
  device.Update(kFrame);
  EXPECT_EQ(device.ActiveVoiceCount(), 0);
  // The freed chunk may stay cached for reuse but is no longer pinned: replacing the clip drops it.
  device.AddClip("blip", std::vector<float>(441, 0.1f), 44100);
  EXPECT_EQ(device.CachedChunkBytes(), 0u);
}

// AddPendingClips registers names and expected lengths at once and takes a future for the samples.
// Until an Update finds that future ready, the ids are valid but cannot be played.
TEST_F(DummyDriverDevice, ClipsMadeOnAWorkerAreNamedAtOnceQuietUntilReadyAndHeardAfter) {
  AudioDevice device;
  ASSERT_TRUE(device.Open(false));
  // Two batches with their own futures show that one failing does not hold back the other.
  std::promise<std::vector<PreparedClip>> worker, failing;
  const std::vector<ClipId> ids = device.AddPendingClips({{"hit", 0.5f}, {"jump", 0.25f}}, worker.get_future());
  const std::vector<ClipId> lost = device.AddPendingClips({{"boom", 1.0f}}, failing.get_future());
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(device.FindClip("jump").index, ids[1].index);
  EXPECT_FLOAT_EQ(device.ClipDuration(ids[0]), 0.5f);
  EXPECT_EQ(device.PendingClipCount(), 3u);
  {
    log::Capture cap;
    EXPECT_FALSE(device.Play(ids[0]).IsValid());  // not heard yet, and nothing to report
    device.Update(kFrame);
    EXPECT_EQ(cap.Text(), "");
  }
  // The worker delivers one prepared clip for each name in its batch.
  std::vector<PreparedClip> made(2);
  for (PreparedClip& c : made) {
    c.mono.assign(4410, 0.3f);
    c.sampleRate = 44100;
  }
  worker.set_value(std::move(made));
  failing.set_exception(std::make_exception_ptr(std::runtime_error("out of memory")));
  log::Capture cap;
  device.Update(kFrame);
  EXPECT_EQ(device.PendingClipCount(), 0u);
  EXPECT_TRUE(device.HasSamples(ids[1]));
  // The announced length was 0.25 s, but 4410 samples at 44100 Hz last 0.1 s.
  EXPECT_FLOAT_EQ(device.ClipDuration(ids[1]), 0.1f) << "the samples' own length wins";
  EXPECT_TRUE(device.IsPlaying(device.Play(ids[1])));
  // An exception from the worker comes out of the future inside Update, which logs its message and
  // stops counting the clip as pending, leaving it without samples.
  EXPECT_TRUE(cap.Contains("out of memory")) << cap.Text();
  EXPECT_FALSE(device.HasSamples(lost[0]));
}

TEST_F(DummyDriverDevice, TheGamesSoundsAreSynthesizedWhileItGoesOn) {
  AudioDevice device;
  ASSERT_TRUE(device.Open(false));
  const int added = LoadSoundSet(device, RB_CONTENT_DIR "/sounds");
  ASSERT_GT(added, 5);
  EXPECT_EQ(device.ClipCount(), static_cast<size_t>(added));  // every name is known at once
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Finished clips are taken in by Update, so waiting without calling it would never bring the
  // pending count down.
  while (device.PendingClipCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    device.Update(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(device.PendingClipCount(), 0u);
  for (size_t i = 0; i < device.ClipCount(); ++i) {
    // Clip ids are indexes counted up from 0, so running to ClipCount visits each clip.
    const ClipId clip{static_cast<int32_t>(i)};
    EXPECT_TRUE(device.HasSamples(clip)) << i;
  }
  // Made in the device's own frames already: the first play converts nothing.
  EXPECT_TRUE(device.IsPlaying(device.Play(ClipId{0})));
}

// Open returns false when the driver cannot start, yet the device stays usable in silent mode, so
// a caller can go on playing clips without checking the result.
TEST(AudioDeviceOpen, NoSoundCardMeansSilentWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  log::Capture cap;
  AudioDevice device;
  EXPECT_FALSE(device.Open(false));
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(device.IsSilent());
  EXPECT_EQ(cap.Count("running silent"), 1) << cap.Text();
  const VoiceId v = device.Play(device.AddClip("c", std::vector<float>(100, 0.1f), 44100));
  EXPECT_TRUE(device.IsPlaying(v));
  // 100 samples at 44100 Hz last about 2.3 ms, so one step of 10 ms ends the voice.
  device.Update(0.01f);
  EXPECT_FALSE(device.IsPlaying(v));
}

}  // namespace
}  // namespace rb
