/*
 * ConfigOverrideUI holds the entries and changes them; ConfigOverrideView shows them. Refresh
 * reads the logic through gInstance(), and the widgets' callbacks reach it the same way. An edit
 * or a reset goes to the override functions and is followed by Reload, so the rows show the value
 * now in force and not merely what was typed. The view builds its rows again only when the list of
 * keys differs, and otherwise writes the new values into the widgets it has.
 */
#include "ui/ConfigOverrideScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "services/RemoteConfig.h"
#include "ui/App.h"
#include "ui/DevTools.h"

namespace rb {

namespace co = configoverride;

// ---- the logic ----

void ConfigOverrideUI::SShow() {
  if (IsShow) return;
  // The message from the last visit is not shown again.
  message.clear();
  Reload();
  PopupUI::SShow();
}

// With no RemoteConfig the list is empty. Each call also restarts the half-second wait, so a
// change by hand puts off the next timed read.
void ConfigOverrideUI::Reload() {
  RemoteConfig* rc = RemoteConfig::gInstance();
  entries = rc ? co::Entries(*rc) : std::vector<co::Entry>{};
  reloadIn_ = 0.5f;
}

void ConfigOverrideUI::OnStart() {
  if (screens::TakeOpenAtStart()) SShow();
}

void ConfigOverrideUI::OnFrame() {
  if (!IsShow) return;
  // Unscaled time keeps the list up to date while the game's clock is slowed or stopped.
  reloadIn_ -= world().time().unscaledDeltaTime();
  if (reloadIn_ <= 0) Reload();
}

// The outcome is in both the return value and `message`. Entries are read again after a refusal
// too, and the next Refresh then puts the value in force back into the field.
bool ConfigOverrideUI::Edit(const std::string& key, const std::string& text) {
  RemoteConfig* rc = RemoteConfig::gInstance();
  if (!rc) {
    message = "There is no remote configuration in this run";
    return false;
  }
  std::string why;
  const bool ok = co::Set(*rc, key, text, &why);
  message = ok ? key + " is overridden (kept in the profile)" : why;
  Reload();
  return ok;
}

void ConfigOverrideUI::ClickReset(const std::string& key) {
  // Reset, Reset all and Close lock on the same pointer, so a press on one holds off the others
  // for 0.1 s.
  if (!App::CanClick(this, 0.1f)) return;
  if (RemoteConfig* rc = RemoteConfig::gInstance()) {
    co::Reset(*rc, key);
    message = key + " is the service's again";
  }
  Reload();
}

void ConfigOverrideUI::ClickResetAll() {
  if (!App::CanClick(this, 0.1f)) return;
  if (RemoteConfig* rc = RemoteConfig::gInstance()) {
    co::ResetAll(*rc);
    message = "Every key is the service's again";
  }
  Reload();
}

void ConfigOverrideUI::ClickClose() {
  if (!App::CanClick(this, 0.1f)) return;
  HHide();
}

// ---- the view ----

namespace {

using gui::Button;
using gui::ButtonKind;
using gui::Label;
using gui::Layout;

constexpr Vec2 kCard{920, 660};  // within 960: a 4:3 screen keeps a margin
constexpr float kRowW = 868, kRowH = 60;

// A developer's override stands out in the coin colour and a fetched value in the experience
// colour; any other source stays quiet.
Color SourceColor(co::Source s) {
  const gui::Theme& t = gui::CurrentTheme();
  switch (s) {
    case co::Source::Fetched: return t.exp;
    case co::Source::Stored: return t.coin;
    default: return t.textQuiet;
  }
}

Label& AddLabel(gui::Widget& into, const char* name, std::string text, Layout where, float size, Color color,
                Align h = Align::Left) {
  Label& l = into.Add<Label>(name, std::move(text));
  l.layout = where;
  l.size = size;
  l.color = color;
  l.h = h;
  return l;
}

}  // namespace

void ConfigOverrideView::Build(gui::Root& root) {
  const gui::Theme& t = gui::CurrentTheme();
  popup_ = &root.top().Add<gui::Popup>("config", kCard);
  gui::Panel& card = popup_->card();
  Label& title = AddLabel(card, "title", "REMOTE CONFIGURATION", Layout::At(0.5f, 0, {840, 56}, {0, 18}), 40, t.text,
                          Align::Center);
  title.bold = true;
  AddLabel(card, "about", "Overrides are kept in the profile, apart from what the service sends",
           Layout::At(0.5f, 0, {840, 34}, {0, 72}), 24, t.textQuiet, Align::Center);
  list_ = &card.Add<gui::ScrollView>("keys");
  // Six rows of 60 with five gaps of 8 make the list 400 high; further keys are reached by
  // scrolling.
  list_->layout = Layout::At(0.5f, 0, {kRowW, 6 * kRowH + 5 * 8}, {0, 116});
  list_->snap = 0;
  list_->content().cell = {kRowW, kRowH};
  list_->content().spacing = {0, 8};
  message_ = &AddLabel(card, "message", "", Layout::At(0.5f, 1, {840, 34}, {0, -112}), 24, t.textQuiet, Align::Center);
  Button& resetAll = card.Add<Button>("resetall", "Reset all", ButtonKind::Secondary);
  resetAll.layout = Layout::At(0, 1, {240, 80}, {30, -24});
  resetAll.onClick = [] {
    if (ConfigOverrideUI* s = ConfigOverrideUI::gInstance()) s->ClickResetAll();
  };
  Button& close = card.Add<Button>("close", "Close", ButtonKind::Primary);
  close.layout = Layout::At(1, 1, {240, 80}, {-30, -24});
  // The Close button, Back and a tap beside the card share this handler, so they go through the
  // same click lock.
  auto closeIt = [] {
    if (ConfigOverrideUI* s = ConfigOverrideUI::gInstance()) s->ClickClose();
  };
  close.onClick = closeIt;
  popup_->onBack = closeIt;
  popup_->onMaskClick = closeIt;
  popup_->defaultFocus = "close";
}

// rows_ holds plain pointers to widgets that the list owns, so the list and rows_ are emptied
// together. The new rows follow the order of `entries`, which Refresh relies on when it pairs them
// by index.
void ConfigOverrideView::BuildRows(const std::vector<co::Entry>& entries) {
  const gui::Theme& t = gui::CurrentTheme();
  list_->content().Clear();
  rows_.clear();
  for (const co::Entry& e : entries) {
    Row row;
    row.key = e.key;
    auto& panel = list_->content().Add<gui::Panel>(e.key);
    panel.color = t.cardInset;
    panel.radius = 14;
    panel.shadow = false;
    row.root = &panel;
    AddLabel(panel, "key", e.key, Layout::At(0, 0.5f, {270, 40}, {16, 0}), 24, t.text);
    AddLabel(panel, "type", ConfigTypeName(e.type), Layout::At(0, 0.5f, {90, 40}, {292, 0}), 24, t.textQuiet);
    // The callbacks keep their own copy of the key, because Reload replaces the entries while the
    // rows live on.
    const std::string key = e.key;
    // A row gets either a switch or a text field and the other pointer stays null, which is how
    // Refresh tells them apart.
    if (e.type == ConfigType::Bool) {
      row.toggle = &panel.Add<gui::Toggle>("value");
      row.toggle->layout = Layout::At(0, 0.5f, {84, 44}, {388, 0});
      row.toggle->onChanged = [key](bool on) {
        if (ConfigOverrideUI* s = ConfigOverrideUI::gInstance()) s->Edit(key, on ? "true" : "false");
      };
    } else {
      row.field = &panel.Add<gui::TextField>("value");
      row.field->layout = Layout::At(0, 0.5f, {230, 46}, {388, 0});
      row.field->size = 24;
      row.field->onCommit = [key](const std::string& text) {
        if (ConfigOverrideUI* s = ConfigOverrideUI::gInstance()) s->Edit(key, text);
      };
    }
    // Left empty here; Refresh fills in the source's name and colour.
    row.source = &AddLabel(panel, "source", "", Layout::At(0, 0.5f, {100, 40}, {628, 0}), 24, t.textQuiet);
    row.reset = &panel.Add<Button>("reset", "Reset", ButtonKind::Secondary);
    row.reset->layout = Layout::At(1, 0.5f, {124, 48}, {-8, 0});
    row.reset->label().size = 24;
    row.reset->onClick = [key] {
      if (ConfigOverrideUI* s = ConfigOverrideUI::gInstance()) s->ClickReset(key);
    };
    rows_.push_back(row);
  }
}

// popup_ is null until Build has run, so the view is built first if need be.
gui::Popup& ConfigOverrideView::popup() {
  EnsureBuilt(host()->root());
  return *popup_;
}

void ConfigOverrideView::Refresh() {
  const ConfigOverrideUI* s = ConfigOverrideUI::gInstance();
  const bool up = s && s->IsShow;
  if (up) {
    // Keys are compared in order, so a key added, removed or moved forces new rows. When they
    // match, the rows are kept, since building them again would destroy a field that is being
    // typed in.
    bool same = rows_.size() == s->entries.size();
    for (size_t i = 0; same && i < rows_.size(); ++i) same = rows_[i].key == s->entries[i].key;
    if (!same) BuildRows(s->entries);
    for (size_t i = 0; i < rows_.size(); ++i) {
      const co::Entry& e = s->entries[i];
      Row& r = rows_[i];
      if (r.toggle) r.toggle->Set(ConfigValue{e.value}.BooleanValue(), false);
      // A field being edited is left alone; otherwise the next refresh would overwrite what has
      // been typed so far.
      if (r.field && !r.field->editing()) r.field->text = e.value;
      r.source->text = co::SourceName(e.source);
      r.source->color = SourceColor(e.source);
      // Only a stored override can be given back, so Reset is off for default and fetched values.
      r.reset->enabled = e.source == co::Source::Stored;
    }
    message_->text = s->message;
  }
  // Called when the screen is down as well, so that the popup follows it and closes. The rows keep
  // their last contents meanwhile.
  ScreenHost::Sync(*popup_, up);
}

}  // namespace rb
