// The sound controller, the volume sliders and the routing of sounds into mixer groups, on
// a silent audio device (and once on SDL's dummy driver, where music is really synthesized).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Decibel.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "progression/UserData.h"
#include "stickman/PlayRandomSound.h"
#include "support/TinyTrack.h"
#include "ui/MixerSoundGroup.h"
#include "ui/SetVolume.h"
#include "ui/SoundAndMusicController.h"

namespace rb {
namespace {

// One step at 60 frames a second. Waits are written in frames, so 6 frames are 0.1 s, 24 are 0.4 s
// and 30 are half a second.
constexpr float kFrame = 1.0f / 60.0f;
using C = SoundAndMusicController;

// Owns the device, the music library and the world that the controller lives in. SetUp opens the
// device and library but builds no world, so a test can first write stored volumes or reopen the
// device, and then call Build(). The world and snd are null until then, and Frames() needs the
// world.
struct SoundAndMusic : ::testing::Test {
  AudioDevice device;
  std::unique_ptr<MusicLibrary> music;
  std::unique_ptr<World> world;
  C* snd = nullptr;

  void SetUp() override {
    // Each test gets an empty store in memory, so a volume or vibration choice stored by one test
    // cannot reach the next.
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    // The same seed for each test makes draws from the cosmetic generator repeat from run to run.
    Random::Cosmetic().Seed(3);
    OpenDevice(true);
  }
  // Kept apart from SetUp because the heard-device test closes the device and calls this again.
  // That second call registers the clips anew, replaces the library and points the services at the
  // new one, so it has to come before Build().
  void OpenDevice(bool silent) {
    device.Open(silent);
    for (const char* clip : {"click", "countdown_beep", "fight_chord", "woosh05", "woosh1", "woosh2"}) {
      // At 60 frames a second each clip lasts about 6 frames, far less than the 30-frame waits
      // below.
      device.AddClip(clip, std::vector<float>(4410, 0.1f), 44100);  // a tenth of a second each
    }
    music = std::make_unique<MusicLibrary>(device);
    for (const char* n : {"fight_a", "fight_b", "fight_c"}) music->Add(testmusic::TinyTrack(n));
    // The second argument sets the theme apart from the three fight tracks: the controller's
    // in-game list is expected to hold those three and not this one.
    music->Add(testmusic::TinyTrack("theme", "menu"));
    Services::Get().audio = &device;
    Services::Get().music = music.get();
  }
  // Undone in reverse order of use: the world goes first, while the device and library its
  // components may use still exist. The service pointers are cleared before the library is
  // destroyed, so they never dangle, and the device closes last because the library was built on
  // it.
  void TearDown() override {
    world.reset();
    Services::Get().audio = nullptr;
    Services::Get().music = nullptr;
    music.reset();
    device.Close();
  }
  // Runs one frame so that the controller has started, and applied the stored volumes, before the
  // test touches it. The world owns the component; snd is a plain pointer that is valid until
  // TearDown resets the world.
  void Build() {
    world = std::make_unique<World>();
    snd = &world->CreateObject("Sound").AddComponent<C>();
    Frames(1);
  }
  // Gives the world and the device the same fixed step, so on the silent device a sound's progress
  // is counted in frames and not by the wall clock. The device comes after the world, so it
  // advances what that step started.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world->Step(kFrame);
      device.Update(kFrame);
      world->RunEndOfFrame();
    }
  }
  // Reads the level set on the named group itself. What a voice or group ends up with, parents
  // included, is read through VoiceGain() or Groups().Gain().
  float GroupDb(std::string_view name) const { return device.GetGroupDb(device.FindGroup(name)); }
};

TEST_F(SoundAndMusic, AnInGameTrackDrawnAgainPlaysOnAndAnotherReplacesIt) {
  Build();
  snd->PlayInGameMusic();
  EXPECT_EQ(snd->inGame, (std::vector<std::string>{"fight_a", "fight_b", "fight_c"})) << "the library's fight tracks";
  std::set<std::string> drawn{snd->currentTrack()};
  int kept = 0, switched = 0;
  for (int i = 0; i < 30; ++i) {
    const std::string before = snd->currentTrack();
    // The voice id tells one start of a track from another. The track's name alone could not show
    // that the same track had been started again.
    const VoiceId voice = snd->musicVoice();
    Frames(5);
    snd->PlayInGameMusic();
    ASSERT_TRUE(snd->IsMusicPlaying());
    if (snd->currentTrack() == before) {
      EXPECT_EQ(snd->musicVoice(), voice) << "the same track goes on without starting again";
      ++kept;
    } else {
      EXPECT_FALSE(device.IsPlaying(voice)) << "the other track stops";
      ++switched;
    }
    drawn.insert(snd->currentTrack());
    EXPECT_EQ(device.ActiveVoiceCount(), 1) << "one track at a time";
  }
  // Without these two checks the loop could pass with one of its branches never taken.
  EXPECT_GT(kept, 0);
  EXPECT_GT(switched, 0);
  EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(SoundAndMusic, TheMenuThemeStopsTheInGameTrackAndKeepsPlaying) {
  Build();
  snd->PlayInGameMusic();
  const VoiceId fight = snd->musicVoice();
  snd->PlayMenuMusic();
  EXPECT_EQ(snd->currentTrack(), "theme");
  EXPECT_FALSE(device.IsPlaying(fight));
  const VoiceId menu = snd->musicVoice();
  // A hundred frames are about 1.7 s.
  Frames(100);  // longer than the theme: it loops
  snd->PlayMenuMusic();
  // The same voice id shows that asking for the theme while it plays leaves it running.
  EXPECT_EQ(snd->musicVoice(), menu);
  EXPECT_TRUE(device.IsPlaying(menu));
  // Under the effects by the bus trim, at the music slider's default.
  EXPECT_NEAR(device.VoiceGain(menu), audio::DbToLinear(C::kMusicTrimDb) * C::kDefaultMusicVolume, 1e-4f);
  snd->PlayInGameMusic();
  EXPECT_FALSE(device.IsPlaying(menu));
}

TEST_F(SoundAndMusic, AClickVibratesOnlyWhenVibrationIsOnAndSoundsThroughThePause) {
  Build();
  // The vibration is seen only through its log line, so debug lines have to reach the capture.
  log::SetMinLevel(LogLevel::Debug);
  for (bool vibration : {false, true}) {
    UserData::Set("Vibration", vibration ? 1 : 0);
    // A new capture for each pass, so the count starts from zero.
    log::Capture cap;
    const int before = snd->click->playCount();
    snd->PlayClick();
    EXPECT_EQ(snd->click->playCount(), before + 1) << vibration;
    EXPECT_EQ(cap.Count("haptic: peek"), vibration ? 1 : 0) << vibration;
  }
  // The level is global and would otherwise stay at Debug for the tests that follow.
  log::SetMinLevel(LogLevel::Info);

  snd->PlayInGameMusic();
  snd->Pause();
  EXPECT_TRUE(snd->IsPaused());
  snd->PlayClick();
  snd->Play321();
  // Half a second is five times a clip's length: a source that runs on through the pause has
  // finished by now, while one that is held still reads as playing.
  Frames(30);
  EXPECT_FALSE(snd->click->isPlaying()) << "the click played out during the pause";
  EXPECT_TRUE(snd->sound321->isPlaying()) << "the countdown holds with the game";
  EXPECT_TRUE(snd->IsMusicPlaying());
  snd->Resume();
  EXPECT_FALSE(snd->IsPaused());
  Frames(30);
  EXPECT_FALSE(snd->sound321->isPlaying());
}

TEST_F(SoundAndMusic, TheMatchSoundsPlayTheirClipsAndTheWhooshesVaryInPitch) {
  Build();
  // One row for each sound: the call under test, the source it should be heard from and the clip
  // expected there. A row with a player is also checked for its play count and its pitch.
  struct Case {
    std::function<void()> play;
    AudioSource* source;
    PlayRandomSound* player;  // null: played as it stands
    const char* clip;
  };
  // A random-sound player is looked up through its game object, since the source it plays on is a
  // component beside it.
  auto sourceOf = [](PlayRandomSound* p) { return p->gameObject().GetComponent<AudioSource>(); };
  const Case cases[] = {{[&] { snd->Play321(); }, snd->sound321, nullptr, "countdown_beep"},
                        {[&] { snd->PlayFight(); }, snd->soundFight, nullptr, "fight_chord"},
                        {[&] { snd->PlayWooshes05(); }, sourceOf(snd->wooshes05), snd->wooshes05, "woosh05"},
                        {[&] { snd->PlayWooshes1(); }, sourceOf(snd->wooshes1), snd->wooshes1, "woosh1"},
                        {[&] { snd->PlayWooshes2(); }, sourceOf(snd->wooshes2), snd->wooshes2, "woosh2"}};
  for (const Case& c : cases) {
    c.play();
    EXPECT_EQ(c.source->clip, c.clip);
    EXPECT_TRUE(c.source->isPlaying()) << c.clip;
    if (c.player) {
      EXPECT_EQ(c.player->playCount(), 1) << c.clip;
      EXPECT_NE(c.source->pitch, 1.0f) << c.clip;
      // With the line above: the pitch must have moved from 1, but stay between 0.94 and 1.06.
      EXPECT_NEAR(c.source->pitch, 1.0f, 0.06f) << c.clip;
    }
  }
}

TEST_F(SoundAndMusic, TheCountdownDucksTheMusicAndItComesBack) {
  Build();
  snd->PlayInGameMusic();
  const float trim = GroupDb(C::kMusicBus);
  EXPECT_FLOAT_EQ(trim, C::kMusicTrimDb);
  for (int beep = 0; beep < 3; ++beep) {
    snd->Play321();
    Frames(24);  // 0.4 s apart, as the match counts
    // The level is the same after each beep, so ducks do not add up: the third beep leaves the
    // music at trim plus one kDuckDb, not three. It also shows that the duck still holds 0.4 s
    // after a beep.
    EXPECT_FLOAT_EQ(GroupDb(C::kMusicBus), trim + C::kDuckDb) << beep;
  }
  snd->PlayFight();
  Frames(24);
  EXPECT_FLOAT_EQ(GroupDb(C::kMusicBus), trim + C::kDuckDb);
  // Now 54 frames, or 0.9 s, after the fight sound: the level must be strictly between ducked and
  // full. After 60 more, 1.9 s in all, it is back at the trim.
  Frames(30);
  EXPECT_GT(GroupDb(C::kMusicBus), trim + C::kDuckDb) << "swelling back";
  EXPECT_LT(GroupDb(C::kMusicBus), trim);
  Frames(60);
  EXPECT_FLOAT_EQ(GroupDb(C::kMusicBus), trim);
}

TEST_F(SoundAndMusic, ASliderStoresItsClampedValueAndSetsTwentyLogTenDecibels) {
  Build();
  auto& slider = world->CreateObject("Music slider").AddComponent<SetVolume>();
  // The parameter name and default are filled in before the frame in which the slider starts.
  slider.mixerParameterName = C::kMusicVolume;
  slider.defaultValue = C::kDefaultMusicVolume;
  Frames(1);
  struct Case {
    float slider, stored, db;
  };
  // The level is 20 * log10(value): 0.5 gives -6.02 dB and 0.1 gives -20 dB. Zero has no
  // logarithm, so the bottom is held at 0.0001, which gives -80 dB. Input outside the range is
  // clamped: 2 is stored as 1, and -1 as 0.0001.
  for (Case c : {Case{0, 0.0001f, -80}, Case{1, 1, 0}, Case{0.5f, 0.5f, -6.0206f}, Case{0.1f, 0.1f, -20},
                 Case{2, 1, 0}, Case{-1, 0.0001f, -80}}) {
    slider.SetLevel(c.slider);
    EXPECT_FLOAT_EQ(PersistentStore::Current().GetFloat("MusicVolume", -1), c.stored) << c.slider;
    EXPECT_NEAR(GroupDb("MusicVolume"), c.db, 1e-3f) << c.slider;
    EXPECT_FLOAT_EQ(slider.value(), c.stored) << c.slider;
  }
  snd->PlayMenuMusic();
  // The last case left 0.0001 in the store. The gain must be exactly 0 here, not the 0.0001 that
  // -80 dB works out to.
  EXPECT_EQ(device.VoiceGain(snd->musicVoice()), 0.0f) << "the bottom of the slider is silence";

  log::Capture cap;
  // NaN compares false with both ends of a range, so a plain clamp would let it through to the
  // store and the mixer.
  slider.SetLevel(std::nanf(""));
  EXPECT_TRUE(cap.Contains("not a number; ignored"));
  // Still the value from the last case above: the bad input changed nothing.
  EXPECT_FLOAT_EQ(PersistentStore::Current().GetFloat("MusicVolume", -1), 0.0001f);
}

TEST_F(SoundAndMusic, SlidersStartFromTheStoredValuesAndDamagedOnesAreRepaired) {
  PersistentStore& store = PersistentStore::Current();
  // Both values are stored, and the log capture opened, before Build(), because the controller
  // reads the store as it starts.
  store.SetFloat("SoundVolume", 0.25f);
  store.SetFloat("MusicVolume", std::nanf(""));
  log::Capture cap;
  Build();
  // Applied when the controller starts, before any slider exists.
  EXPECT_NEAR(GroupDb("SoundVolume"), -12.0412f, 1e-3f);
  EXPECT_NEAR(GroupDb("MusicVolume"), 20 * std::log10(C::kDefaultMusicVolume), 1e-3f);
  EXPECT_EQ(cap.Count("'MusicVolume' is not a number"), 1);
  // The default is written back to the store and not only used for this run, which is why the
  // sliders below log no second warning.
  EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), C::kDefaultMusicVolume);
  // Effects played without a group follow the sound slider.
  EXPECT_NEAR(device.VoiceGain(device.Play(device.FindClip("click"))), 0.25f, 1e-4f);

  // Collects what each slider is told to show, in the order they are created: sound first, then
  // music.
  std::vector<float> moved;
  for (const char* key : {"SoundVolume", "MusicVolume"}) {
    auto& slider = world->CreateObject(key).AddComponent<SetVolume>();
    slider.mixerParameterName = key;
    // Unlike the stored 0.25, so a sound slider that fell back to its default would show up as 1.
    slider.defaultValue = 1;
    slider.moveSlider = [&](float v) { moved.push_back(v); };
  }
  Frames(1);
  EXPECT_EQ(moved, (std::vector<float>{0.25f, C::kDefaultMusicVolume}));
  EXPECT_EQ(cap.Count("is not a number"), 1) << "repaired once, read clean after";
}

TEST_F(SoundAndMusic, SoundsUnderAMixerGroupTakeItAndTheMenuFightIsTurnedDown) {
  Build();
  GameObject& fight = world->CreateObject("Menu fight");
  // The group is set on the top object only. The check on the stickman has to find it above itself
  // and hand it to the source on the hand below. The arena has no such parent, so its source keeps
  // an empty group name.
  fight.AddComponent<MixerSoundGroup>().mixer = C::kMenuVisual;
  GameObject& stickman = world->CreateObject("Stickman", &fight.transform());
  auto& check = stickman.AddComponent<CheckMixerSoundGroup>();
  GameObject& hand = world->CreateObject("Hand", &stickman.transform());
  auto& punch = hand.AddComponent<AudioSource>();
  punch.clip = "click";
  GameObject& arena = world->CreateObject("Arena");
  auto& lonely = arena.AddComponent<CheckMixerSoundGroup>();
  auto& saw = arena.AddComponent<AudioSource>();
  saw.clip = "click";
  Frames(1);
  EXPECT_EQ(check.routed(), 1);
  EXPECT_EQ(punch.mixerGroup, "MenuVisual");
  EXPECT_EQ(lonely.routed(), 0);
  EXPECT_EQ(saw.mixerGroup, "");

  // 20 * log10(0.3) is -10.46 dB.
  snd->SetMenuVisualGroup(0.3f);
  EXPECT_NEAR(GroupDb("MenuVisual"), -10.4576f, 1e-3f);
  punch.Play();
  saw.Play();
  // The menu fight's group sits under the sound slider.
  auto& soundSlider = world->CreateObject("Sound slider").AddComponent<SetVolume>();
  soundSlider.mixerParameterName = C::kSoundVolume;
  Frames(1);
  soundSlider.SetLevel(0.5f);
  const GroupId menuVisual = device.FindGroup("MenuVisual");
  // The group's own 0.3 times the slider's 0.5. Turning the group down to 0.1 then gives 0.05.
  EXPECT_NEAR(device.Groups().Gain(menuVisual), 0.15f, 1e-4f);
  snd->SetMenuVisualGroup(0.1f);
  EXPECT_NEAR(device.Groups().Gain(menuVisual), 0.05f, 1e-4f);
  EXPECT_NEAR(device.Groups().Gain(device.DefaultGroup()), 0.5f, 1e-4f) << "the arena's sounds only follow the slider";
  // One frame of the six each clip lasts has passed, so changing the levels must not have stopped
  // either sound.
  EXPECT_TRUE(punch.isPlaying());
  EXPECT_TRUE(saw.isPlaying());
}

// SDL's dummy driver: the device is heard, so the music is really synthesized.
TEST_F(SoundAndMusic, OnAHeardDeviceTheMusicStartsOnceSynthesized) {
  // SetUp opened the device silent. No world exists yet, so it can be closed and opened again as a
  // heard one.
  device.Close();
  // The variable is needed only while the device opens, and is removed right after so that it does
  // not reach later tests.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  OpenDevice(false);
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_FALSE(device.IsSilent());
  Build();
  snd->PlayMenuMusic();
  EXPECT_EQ(snd->currentTrack(), "theme");
  EXPECT_FALSE(snd->IsMusicPlaying()) << "the frame does not wait for the synthesizer";
  snd->PlayMenuMusic();
  // The second request must not queue the theme twice. The count may already be 0 if the
  // synthesizer has finished.
  EXPECT_LE(music->Pending(), 1u);
  // Synthesis takes real time, which simulated frames do not, so this loop sleeps between frames
  // and watches the wall clock. The limit turns a track that never arrives into a failure instead
  // of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!snd->IsMusicPlaying() && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(snd->IsMusicPlaying());
  EXPECT_TRUE(device.HasSamples(device.FindClip("music/theme")));
  EXPECT_NEAR(device.VoiceGain(snd->musicVoice()), audio::DbToLinear(C::kMusicTrimDb) * C::kDefaultMusicVolume, 1e-4f);
  snd->StopMusic();
  EXPECT_FALSE(snd->IsMusicPlaying());
}

}  // namespace
}  // namespace rb
