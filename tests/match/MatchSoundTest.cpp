// The match's sound: an in-game track from the game's music plays from the start of the match,
// the countdown ducks it, a new wave keeps it, and the arena change whooshes.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/runtime/Services.h"
#include "match/MatchSceneFixture.h"
#include "stickman/PlayRandomSound.h"
#include "ui/SoundAndMusicController.h"

namespace rb::matchtest {
namespace {

struct MatchSound : MatchScene {
  AudioDevice device;  // silent: nothing is synthesized
  MusicLibrary music{device};

  void SetUp() override {
    MatchScene::SetUp();
    music.SetFolder(RB_CONTENT_DIR "/music");
    Services::Get().audio = &device;
    Services::Get().music = &music;
  }
  void TearDown() override {
    MatchScene::TearDown();
    Services::Get().audio = nullptr;
    Services::Get().music = nullptr;
  }
  void StepWithSound(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      device.Update(kFrame);
    }
  }
};

TEST_F(MatchSound, TheMatchPlaysAnInGameTrackThroughItsWaves) {
  Open();
  SoundAndMusicController* snd = SoundAndMusicController::gInstance();
  ASSERT_NE(snd, nullptr);
  Match().Play();
  StepWithSound(2);
  const std::vector<std::string> fights = music.TracksWithRole("fight");
  ASSERT_FALSE(fights.empty());
  EXPECT_NE(std::find(fights.begin(), fights.end(), snd->currentTrack()), fights.end()) << snd->currentTrack();
  EXPECT_TRUE(snd->IsMusicPlaying());
  const VoiceId track = snd->musicVoice();

  if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->IsShow) pre->ClickFight();
  StepWithSound(30);
  EXPECT_LT(snd->duckDb(), 0.0f) << "the countdown speaks over the music";
  StepWithSound(150);
  EXPECT_EQ(snd->duckDb(), 0.0f);

  // A cleared wave: the arena changes with its whooshes and the track plays on.
  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), nullptr);  // below the target at level 1
  StepWithSound(240);
  ASSERT_EQ(Match().wavesStarted(), 2);
  EXPECT_GE(snd->wooshes1->playCount(), 1);
  EXPECT_GE(snd->wooshes2->playCount(), 1);
  EXPECT_EQ(snd->musicVoice(), track);
  EXPECT_TRUE(snd->IsMusicPlaying());
}

}  // namespace
}  // namespace rb::matchtest
