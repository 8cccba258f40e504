// The settings pop-up as a player meets it: every control stores its setting and applies it
// at once, Escape and DONE close it, and a damaged stored setting reads as its default with
// one log line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "fight/GameSettings.h"
#include "match/MenuVisualEffectController.h"
#include "progression/UserData.h"
#include "ui/GameControls.h"
#include "ui/PlayerSettings.h"
#include "ui/ShellFixture.h"
#include "ui/SoundAndMusicController.h"
#include "ui/SoundMixer.h"

namespace rb::shelltest {
namespace {

using playersettings::FrameCap;

struct SettingsScreen : Shell {
  void TearDown() override {
    GameControls::preferredMoveStyle = GameControls::MoveStyle::Auto;  // a static: the next test starts clean
    Shell::TearDown();
  }
  float GroupDb(std::string_view name) const { return audio.GetGroupDb(audio.FindGroup(name)); }
};

TEST_F(SettingsScreen, EveryControlStoresItsSettingAndAppliesItAtOnce) {
  OpenSettingsOverTheMenu();
  gui::Popup& card = View().settings();
  ASSERT_TRUE(card.AcceptsInput());
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::Setting);
  EXPECT_EQ(View().host()->root().focused(), &Part(card, "done"));

  // The on/off settings, each through its toggle.
  struct Toggle {
    std::string_view key;
    bool before;
  };
  for (Toggle t : {Toggle{"Vibration", false}, Toggle{"ShowDamage", true}, Toggle{"MenuVisual", true},
                   Toggle{"Fullscreen", false}}) {
    SCOPED_TRACE(std::string(t.key));
    ASSERT_EQ(UserData::Is(t.key), t.before);
    Tap(Part(card, "pref:" + std::string(t.key)).rect().Center());
    EXPECT_EQ(UserData::Is(t.key), !t.before);
    EXPECT_EQ(PersistentStore::Current().GetInt(t.key, -1), t.before ? 0 : 1);
    EXPECT_EQ(Part<gui::Toggle>(card, "pref:" + std::string(t.key)).on(), !t.before);
    Frame(8);  // past the click guard
  }
  EXPECT_FALSE(settings::IsOn("ShowDamage")) << "the fight reads it as it is now";
  MenuVisualEffectController* fight = MenuVisualEffectController::gInstance();
  EXPECT_FALSE(fight->IsRunning()) << "switched off: the fight behind the menu stops";
  Tap(Part(card, "pref:MenuVisual").rect().Center());
  EXPECT_TRUE(fight->IsRunning()) << "and comes back at once, under the settings";
  Frame(8);
  EXPECT_TRUE(window.full) << "the window went full screen";
  window.SetFullscreen(false);  // Alt+Enter or F11
  Frame();
  EXPECT_FALSE(UserData::Is("Fullscreen")) << "the setting follows the window";
  EXPECT_FALSE(Part<gui::Toggle>(card, "pref:Fullscreen").on());
  window.full = true;  // a run started with --fullscreen: the toggle shows the window
  Frame();
  EXPECT_TRUE(Part<gui::Toggle>(card, "pref:Fullscreen").on());
  Frame(8);
  Tap(Part(card, "pref:Fullscreen").rect().Center());
  EXPECT_FALSE(window.full) << "and turns it off";

  // The frame cap and the on-screen controls, each a row of choices.
  struct Cap {
    const char* button;
    int stored;
    FramePacing pacing;
  };
  for (Cap c : {Cap{"cap30", 30, {30, false}}, Cap{"capDisplay", 0, {144, true}}, Cap{"cap60", 60, {60, false}}}) {
    Tap(Part(card, c.button).rect().Center());
    EXPECT_EQ(PersistentStore::Current().GetInt("FrameCap", -1), c.stored) << c.button;
    EXPECT_EQ(window.pacing, c.pacing) << c.button;
    Frame(8);
  }
  GameControls* controls = world->FindObjectOfType<GameControls>();
  ASSERT_NE(controls, nullptr);
  Tap(Part(card, "styleStick").rect().Center());
  EXPECT_EQ(PersistentStore::Current().GetInt("ControlStyle", -1), 2);
  EXPECT_EQ(GameControls::preferredMoveStyle, GameControls::MoveStyle::Stick) << "every match from now on";
  EXPECT_EQ(controls->moveStyle, GameControls::MoveStyle::Stick) << "and the controls there now";

  // The volumes: the music slider to its bottom is silence, and the older "Music" switch
  // follows it; the keyboard moves the sound slider a twentieth at a time.
  gui::Slider& music = Part<gui::Slider>(card, "music");
  Tap({music.rect().x + 2, music.rect().Center().y});
  EXPECT_FLOAT_EQ(PersistentStore::Current().GetFloat("MusicVolume", -1), 0.0001f);
  EXPECT_NEAR(GroupDb("MusicVolume"), -80, 1e-3f);
  EXPECT_EQ(PersistentStore::Current().GetInt("Music", -1), 0);
  View().host()->root().SetFocus(&Part(card, "sound"), true);
  Key(rb::Key::Left);
  EXPECT_FLOAT_EQ(PersistentStore::Current().GetFloat("SoundVolume", -1), 0.95f);
  EXPECT_NEAR(GroupDb("SoundVolume"), 20 * std::log10(0.95f), 1e-3f);

  Key(rb::Key::Escape);
  EXPECT_FALSE(Settings().IsShow);
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::Menu) << "the menu it was opened from";
  Frame(30);
  EXPECT_FALSE(card.visible);

  // Opened again, it shows what is stored; DONE closes it too.
  ASSERT_TRUE(Machine().ShowPopup(GameUIState::Setting));
  Frame(30);
  EXPECT_FLOAT_EQ(music.value(), 0.0001f);
  EXPECT_FLOAT_EQ(Part<gui::Slider>(card, "sound").value(), 0.95f);
  Tap(Part(card, "done").rect().Center());
  EXPECT_FALSE(Settings().IsShow);
}

TEST_F(SettingsScreen, TheOlderMusicSwitchKeepsMeaningMusicOn) {
  PersistentStore::Current().SetInt("Music", 0);  // a profile from before the sliders
  Open();
  EXPECT_NEAR(GroupDb("MusicVolume"), -80, 1e-3f) << "switched off, it stays off";
  Settings().SetMusicLevel(0.5f);
  EXPECT_EQ(PersistentStore::Current().GetInt("Music", -1), 1);
  PersistenData::SetMusic(false);
  EXPECT_FLOAT_EQ(PersistentStore::Current().GetFloat("MusicVolume", -1), 0.0001f);
  EXPECT_NEAR(GroupDb("MusicVolume"), -80, 1e-3f);
  PersistenData::SetMusic(true);
  EXPECT_FLOAT_EQ(PersistentStore::Current().GetFloat("MusicVolume", -1), SoundAndMusicController::kDefaultMusicVolume);
}

// Bad values under each settings key: what it reads as, and one log line however often read.
TEST(StoredSettings, DamagedValuesReadAsTheirDefaultsWithOneLogLine) {
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  using Value = std::variant<int, float, std::string>;
  struct Case {
    const char* key;
    Value stored;
    std::function<std::string()> read;
    std::string expected;
  };
  auto frameCap = [] {
    const FrameCap c = playersettings::StoredFrameCap();
    return std::string(c == FrameCap::Fps30 ? "30" : c == FrameCap::Display ? "display" : "60");
  };
  auto style = [] { return std::to_string(static_cast<int>(playersettings::StoredMoveStyle())); };
  auto on = [](const char* key) { return [key] { return std::string(UserData::Is(key) ? "on" : "off"); }; };
  auto volume = [](const char* key) { return [key] { return fmt::format("{:g}", soundmixer::StoredSlider(key, 1)); }; };
  const Case cases[] = {
      {"FrameCap", 45, frameCap, "60"},
      {"FrameCap", std::string("fast"), frameCap, "60"},
      {"FrameCap", 30.0f, frameCap, "60"},
      {"ControlStyle", 7, style, "0"},
      {"ControlStyle", std::string("stick"), style, "0"},
      {"Fullscreen", std::string("yes"), on("Fullscreen"), "off"},
      {"MenuVisual", 1.0f, on("MenuVisual"), "on"},
      {"MenuVisual", 2, on("MenuVisual"), "off"},  // a number that is not 1 was always off
      {"MusicVolume", 3.0f, volume("MusicVolume"), "1"},
      {"MusicVolume", -1.0f, volume("MusicVolume"), "0.0001"},
      {"SoundVolume", 1, volume("SoundVolume"), "1"},
      {"SoundVolume", std::string("loud"), volume("SoundVolume"), "1"},
  };
  for (const Case& c : cases) {
    PersistentStore& s = PersistentStore::Current();
    std::visit([&](const auto& v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) s.SetInt(c.key, v);
      else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) s.SetFloat(c.key, v);
      else s.SetString(c.key, v);
    }, c.stored);
    log::Capture said;
    const std::string first = c.read();
    c.read();
    c.read();
    EXPECT_EQ(first, c.expected) << c.key;
    EXPECT_EQ(said.Count(c.key), 1) << c.key << ": " << said.Text();
  }
  // Good values read as stored, with nothing to say.
  log::Capture said;
  PersistentStore::Current().SetInt("FrameCap", 0);
  PersistentStore::Current().SetInt("ControlStyle", 2);
  EXPECT_EQ(playersettings::StoredFrameCap(), FrameCap::Display);
  EXPECT_EQ(playersettings::StoredMoveStyle(), GameControls::MoveStyle::Stick);
  EXPECT_EQ(said.Text(), "");
}

}  // namespace
}  // namespace rb::shelltest
