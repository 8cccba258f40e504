// The settings, pause, notices screens of the game scene (see ScreenSets.h).
#include "ui/SettingsScreens.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Paint.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/DevTools.h"
#include "ui/InGameUI.h"
#include "ui/LayoutParts.h"
#include "ui/MatchScreens.h"
#include "ui/PauseUI.h"
#include "ui/ScreenSets.h"
#include "ui/SettingsUI.h"
#include "ui/SetVolume.h"
#include "ui/SoundAndMusicController.h"
#include "ui/SoundMixer.h"
#include "ui/UIController.h"

namespace rb {

namespace {

using gui::Button;
using gui::ButtonKind;
using gui::Layout;
using layoutparts::Need;
using playersettings::FrameCap;
using MoveStyle = GameControls::MoveStyle;

constexpr const char* kLayouts = "ui/settings_screens";
// What follows these five characters in a toggle's name is the setting's key.
constexpr std::string_view kPrefPrefix = "pref:";

// Every toggle named "pref:<key>" in the card, for the on/off setting <key>.
void FindSettingToggles(gui::Widget& w, std::vector<gui::Toggle*>& out) {
  if (auto* t = dynamic_cast<gui::Toggle*>(&w); t && t->name.starts_with(kPrefPrefix)) out.push_back(t);
  // Goes on below a match as well, so toggles at any depth are found, a parent before its
  // children.
  for (auto& c : w.children()) FindSettingToggles(*c, out);
}

// The chosen one of a row of choices looks lit; the others sit back in the card.
void ShowChoice(Button& b, bool chosen) {
  b.kind = ButtonKind::Custom;
  b.color = chosen ? gui::Tint(gui::CurrentTheme().secondary, 0.25f) : gui::CurrentTheme().cardInset;
}

// A Choice holds a plain int so that one struct and one row builder serve both enums; Refresh must
// compare through the same casts.
int CapValue(FrameCap c) { return static_cast<int>(c); }
int StyleValue(MoveStyle s) { return static_cast<int>(s); }

}  // namespace

// Makes both pop-ups and keeps pointers to the widgets that Refresh later uses without a null
// check, so each must be set here. It must run once per view, which EnsureBuilt sees to: a second
// run would fill the rows twice and chain the root's back handler onto itself. The handlers look
// their logic up at each press instead of holding a pointer, and do nothing when it is absent.
void SettingsScreensView::Build(gui::Root& root) {
  gui::LayoutFile file = gui::LayoutFile::Load(kLayouts);
  gui::Widget& top = root.top();

  // The pause card first: the settings opened from it go over it.
  pause_ = &layoutparts::TakePopup(file, top, "pause", {520, 460});
  Need<Button>(*pause_, kLayouts, "resume", Layout::At(0.5f, 0, {340, 100}, {0, 132}), "RESUME", ButtonKind::Primary).onClick = [] {
    if (PauseUI* p = PauseUI::gInstance()) p->ClickResume();
  };
  Need<Button>(*pause_, kLayouts, "settings", Layout::At(0.5f, 0, {340, 80}, {0, 256}), "Settings").onClick = [] {
    if (PauseUI* p = PauseUI::gInstance()) p->ClickSettings();
  };
  quit_ = &Need<Button>(*pause_, kLayouts, "quit", Layout::At(0.5f, 1, {320, 60}, {0, -24}), "Quit to menu", ButtonKind::Quiet);
  quit_->onClick = [] {
    if (PauseUI* p = PauseUI::gInstance()) p->ClickQuit();
  };
  // Going back from the pause card means resuming, the same path as its main button.
  pause_->onBack = [] {
    if (PauseUI* p = PauseUI::gInstance()) p->ClickResume();
  };
  // A first focus named by the layout file wins; this name is for a file that gives none.
  if (pause_->defaultFocus.empty()) pause_->defaultFocus = "resume";

  settings_ = &layoutparts::TakePopup(file, top, "settings", {880, 600});
  gui::Popup& s = *settings_;
  // The starting value of 1 is a placeholder: Refresh puts the stored level in when the pop-up
  // opens.
  music_ = &Need<gui::Slider>(s, kLayouts, "music", Layout::At(0, 0, {200, 56}, {186, 112}), 0.0f, 1.0f, 1.0f);
  sound_ = &Need<gui::Slider>(s, kLayouts, "sound", Layout::At(0, 0, {200, 56}, {186, 188}), 0.0f, 1.0f, 1.0f);
  music_->onChanged = [](float v) {
    if (SettingsUI* ui = SettingsUI::gInstance()) ui->SetMusicLevel(v);
  };
  sound_->onChanged = [](float v) {
    if (SettingsUI* ui = SettingsUI::gInstance()) ui->SetSoundLevel(v);
  };
  // The game's own on/off settings always have a toggle; any other "pref:" toggle of the file
  // works the same way.
  const std::pair<std::string_view, Layout> known[] = {
      {playersettings::kVibration, Layout::At(0, 0, {90, 48}, {306, 268})},
      {playersettings::kShowDamage, Layout::At(0, 0, {90, 48}, {306, 344})},
      {playersettings::kMenuVisual, Layout::At(0, 0, {90, 48}, {306, 420})},
      {playersettings::kFullscreen, Layout::At(0, 0, {90, 48}, {760, 116})}};
  // Must come before FindSettingToggles, so that a toggle made here is found and wired together
  // with those of the file.
  for (const auto& [key, where] : known) {
    Need<gui::Toggle>(s, kLayouts, (std::string(kPrefPrefix) + std::string(key)).c_str(), where);
  }
  std::vector<gui::Toggle*> found;
  FindSettingToggles(s, found);
  for (gui::Toggle* t : found) {
    std::string key = t->name.substr(kPrefPrefix.size());
    // The new state handed in is ignored. ClickToggle flips the setting itself, and Refresh sets
    // the toggle from the setting on every pass, so a press refused by the click guard does not
    // leave it showing the wrong state.
    t->onChanged = [key](bool) {
      if (SettingsUI* ui = SettingsUI::gInstance()) ui->ClickToggle(key);
    };
    // The key is moved only now, after the handler above has taken its own copy.
    toggles_.push_back({t, std::move(key)});
  }

  // Adds one button to a row together with the value it stands for, which Refresh compares with
  // the stored one to light the right button.
  auto choice = [&](std::vector<Choice>& row, const char* name, const char* text, int value, float x, float y,
                    std::function<void()> click) {
    Button& b = Need<Button>(s, kLayouts, name, Layout::At(0, 0, {136, 60}, {x, y}), text);
    b.onClick = std::move(click);
    row.push_back({&b, value});
  };
  // The value is captured by copy, because the parameter is gone by the time the button is
  // pressed.
  auto cap = [](FrameCap c) {
    return [c] {
      if (SettingsUI* ui = SettingsUI::gInstance()) ui->ClickFrameCap(c);
    };
  };
  auto style = [](MoveStyle m) {
    return [m] {
      if (SettingsUI* ui = SettingsUI::gInstance()) ui->ClickControls(m);
    };
  };
  // The places in a row step by 142: a button 136 wide at 430 ends at 566, and the next starts at
  // 572, leaving a gap of 6. The third ends at 714 + 136 = 850, inside the card's 880.
  choice(caps_, "cap30", "30", CapValue(FrameCap::Fps30), 430, 248, cap(FrameCap::Fps30));
  choice(caps_, "cap60", "60", CapValue(FrameCap::Fps60), 572, 248, cap(FrameCap::Fps60));
  choice(caps_, "capDisplay", "VSync", CapValue(FrameCap::Display), 714, 248, cap(FrameCap::Display));
  choice(styles_, "styleAuto", "Auto", StyleValue(MoveStyle::Auto), 430, 400, style(MoveStyle::Auto));
  choice(styles_, "styleStick", "Stick", StyleValue(MoveStyle::Stick), 572, 400, style(MoveStyle::Stick));
  choice(styles_, "styleArrows", "Arrows", StyleValue(MoveStyle::Arrows), 714, 400, style(MoveStyle::Arrows));

  // Shared by the Done button and the back action, so both pass the same click guard.
  auto close = [] {
    if (SettingsUI* ui = SettingsUI::gInstance()) ui->ClickClose();
  };
  Need<Button>(s, kLayouts, "done", Layout::At(0.5f, 1, {280, 84}, {0, -28}), "DONE", ButtonKind::Primary).onClick = close;
  s.onBack = close;
  // The developer tools' pop-ups over the settings: privacy, community pages, overrides.
  Need<Button>(s, kLayouts, "privacy", Layout::At(0, 1, {220, 64}, {36, -36}), "Privacy").onClick = [] {
    screens::OpenPrivacy();
  };
  Need<Button>(s, kLayouts, "community", Layout::At(1, 1, {220, 64}, {-36, -36}), "Community").onClick = [] {
    screens::OpenCommunity();
  };
  // Built in every run; Refresh decides whether it is visible.
  developer_ = &Need<Button>(s, kLayouts, "developer", Layout::At(1, 0, {110, 52}, {-20, 30}), "Dev", ButtonKind::Quiet);
  developer_->onClick = [] { screens::OpenConfigOverrides(); };
  s.onMaskClick = [] {
    if (SettingsUI* ui = SettingsUI::gInstance()) ui->ClickMask();
  };
  if (s.defaultFocus.empty()) s.defaultFocus = "done";

  // Escape that no screen takes (the match being fought, the weapon choice) pauses the match;
  // whatever answered it before still does when there is nothing to pause.
  root.onBack = [before = root.onBack] {
    PauseUI* p = PauseUI::gInstance();
    // A pause still pending counts as an answer too, so the same press does not also reach the
    // earlier handler.
    if (p && (p->Pause() || p->PausePending())) return;
    if (before) before();
  };
}

// May be asked for before the first frame, since it builds the widgets if need be. The view must
// already have been added to a ScreenHost: host() is null until then.
gui::Popup& SettingsScreensView::settings() {
  EnsureBuilt(host()->root());
  return *settings_;
}

// Whichever of the two getters is called first builds both pop-ups.
gui::Popup& SettingsScreensView::pause() {
  EnsureBuilt(host()->root());
  return *pause_;
}

// Runs twice a frame, before and after the input, so it only reads the logic's state and copies it
// into the widgets. The false given to the sliders and toggles keeps their change events quiet;
// otherwise filling a toggle would count as a press and flip its setting.
void SettingsScreensView::Refresh() {
  const PauseUI* p = PauseUI::gInstance();
  if (p && p->IsShow) {
    // A scene with no menu to go back to (a tool's, a test's) keeps the button, faded.
    const UIController* ui = UIController::gInstance();
    quit_->enabled = ui && ui->menuUI;
  }
  // A missing PauseUI counts as not showing, so the card is hidden rather than left on the screen.
  ScreenHost::Sync(*pause_, p && p->IsShow);

  const SettingsUI* ui = SettingsUI::gInstance();
  const bool showing = ui && ui->IsShow;
  if (showing) {
    // True only until the Sync at the end shows the pop-up, so the sliders are set once per
    // opening and a drag is not fought on later frames.
    if (!settings_->IsShown()) {
      // Opening: the sliders where the profile has them.
      music_->SetValue(soundmixer::StoredSlider(SoundAndMusicController::kMusicVolume,
                                                SoundAndMusicController::kDefaultMusicVolume),
                       false);
      sound_->SetValue(soundmixer::StoredSlider(SoundAndMusicController::kSoundVolume,
                                                SoundAndMusicController::kDefaultSoundVolume),
                       false);
    }
    // Read again on every pass, so a change made elsewhere, such as Alt+Enter for full screen,
    // appears while the pop-up is open.
    for (const Setting& t : toggles_) t.toggle->Set(SettingsUI::IsOn(t.key), false);
    developer_->visible = screens::DeveloperMode();
    const int cap = CapValue(playersettings::StoredFrameCap());
    // A stored value that matches no button leaves the whole row unlit.
    for (const Choice& c : caps_) ShowChoice(*c.button, c.value == cap);
    const int style = StyleValue(GameControls::preferredMoveStyle);
    for (const Choice& c : styles_) ShowChoice(*c.button, c.value == style);
  }
  // Comes after the filling, so the pop-up does not appear with the values of its last opening.
  ScreenHost::Sync(*settings_, showing);
}

namespace screens {

// The logic is always added, the drawing only when the object already has a ScreenHost. The
// machine's inGameUI must be set before this call, or the match's settings button is not wired
// here.
void AddSettingsScreens(GameObject& ui, UIController& machine) {
  ui.AddComponent<PauseUI>();
  ui.AddComponent<SettingsUI>();
  machine.RegisterPopup(GameUIState::Setting, [] {
    if (SettingsUI* s = SettingsUI::gInstance()) s->SShow();
  });
  // The match's settings button pauses it; the card leads on to the settings.
  if (machine.inGameUI) {
    machine.inGameUI->onSetting = [] {
      if (PauseUI* p = PauseUI::gInstance()) p->Pause();
    };
  }
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) host->Add(ui.AddComponent<SettingsScreensView>());
}

// A false result, even for a name known here that could not be opened, lets OpenScreen go on to
// the next group.
bool OpenSettingsScreen(std::string_view name) {
  UIController* ui = UIController::gInstance();
  if (!ui) return false;
  if (name == "settings") {
    // With no state entered yet, the menu is put under the pop-up; any other state is kept.
    if (ui->GetCurrentState() == GameUIState::None) ui->SwitchState(GameUIState::Menu);
    return ui->ShowPopup(GameUIState::Setting);
  }
  if (name == "pause") {
    PauseUI* p = PauseUI::gInstance();
    if (!p) return false;
    // A match at its first frame, past the weapon choice, paused before its countdown.
    if (p->startMatch) p->startMatch();
    // A weapon choice that is up is ended through its own fight button, before the pause is asked
    // for.
    if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->IsShow) pre->ClickFight();
    return p->Pause();
  }
  return false;
}

}  // namespace screens

}  // namespace rb
