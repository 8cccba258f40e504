/*
 * Runs the privacy and community pop-ups as logic objects that hold the state and one view that
 * draws them. A press goes from a widget's callback to a Click method, which ignores it while the
 * pop-up is hidden or the click guard refuses; Refresh then brings the widgets in line with the
 * logic. The view finds the logic through gInstance at each use and keeps no pointer to it, so
 * either may exist without the other.
 */
#include "ui/PrivacyAndCommunity.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Toggle.h"
#include "services/AnalyticsConsent.h"
#include "services/BridgeController.h"
#include "ui/App.h"
#include "ui/DevTools.h"

namespace rb {

namespace {

// The gateway's links; a scene without one (a tool's, a test's) lists the built-in pages.
const CommunityLinks& Links() {
  // Static because the function returns a reference, which must outlive the call.
  static const CommunityLinks builtIn;
  BridgeController* g = BridgeController::gInstance();
  return g ? g->community : builtIn;
}

}  // namespace

// ---- the logic ----

void PrivacyUI::SShow() {
  if (IsShow) return;
  // Without this, reopening the pop-up would show the result of an earlier visit.
  message.clear();
  PopupUI::SShow();
}

void PrivacyUI::ClickToggle() {
  // The three buttons all pass this as the guard's token, so they share one guard.
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  consent::Toggle();
  // Read after the toggle, so the message tells the new state.
  message = consent::IsAllowed() ? "Usage statistics are sent" : "Usage statistics stay on this device";
}

void PrivacyUI::ClickDelete() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  consent::ClearLocalStatistics();
  message = "The statistics kept on this device are deleted";
}

void PrivacyUI::ClickClose() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  HHide();
}

void CommunityUI::SShow() {
  if (IsShow) return;
  links = Links().List();
  PopupUI::SShow();
}

bool CommunityUI::ClickLink(std::string_view id) {
  if (!IsShow || !App::CanClick(this, 0.5f)) return false;  // one browser tab a press
  return Links().Open(id);
}

void CommunityUI::ClickClose() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  HHide();
}

// ---- the view ----

namespace {

using gui::Button;
using gui::ButtonKind;
using gui::Label;
using gui::Layout;

Label& Title(gui::Panel& card, const char* text) {
  Label& t = card.Add<Label>("title", text);
  t.bold = true;
  t.size = gui::CurrentTheme().titleSize;
  t.layout = Layout::At(0.5f, 0, {560, 70}, {0, 24});
  return t;
}

// One closing action serves the button, the back key and a tap on the mask. It is copied twice and
// moved only at the last use; moving it earlier would leave the later handlers empty.
Button& Done(gui::Popup& popup, std::function<void()> close) {
  Button& b = popup.card().Add<Button>("done", "DONE", ButtonKind::Primary);
  b.layout = Layout::At(0.5f, 1, {260, 80}, {0, -26});
  b.onClick = close;
  popup.onBack = close;
  popup.onMaskClick = std::move(close);
  popup.defaultFocus = "done";
  return b;
}

}  // namespace

void PrivacyAndCommunityView::Build(gui::Root& root) {
  const gui::Theme& theme = gui::CurrentTheme();

  privacy_ = &root.top().Add<gui::Popup>("privacy", Vec2{640, 480});
  gui::Panel& p = privacy_->card();
  Title(p, "PRIVACY");
  Label& name = p.Add<Label>("consentLabel", "Send usage statistics");
  name.h = Align::Left;
  name.layout = Layout::At(0, 0, {400, 56}, {40, 110});
  consent_ = &p.Add<gui::Toggle>("consent");
  consent_->layout = Layout::At(1, 0, {90, 48}, {-40, 114});
  // The new switch position is ignored: ClickToggle flips the stored consent, and Refresh sets the
  // switch from that. A press the guard refused therefore does not leave the switch on the wrong
  // side.
  consent_->onChanged = [](bool) {
    if (PrivacyUI* ui = PrivacyUI::gInstance()) ui->ClickToggle();
  };
  Label& about = p.Add<Label>("about", "Anonymous: the levels played and the advertisements shown. "
                                        "Switched off, they stay on this device.");
  about.wrap = true;
  about.size = 22;
  about.color = theme.textQuiet;
  about.layout = Layout::At(0.5f, 0, {560, 84}, {0, 164});
  Button& del = p.Add<Button>("delete", "Delete kept statistics");
  del.label().size = 26;
  del.layout = Layout::At(0.5f, 0, {380, 64}, {0, 266});
  del.onClick = [] {
    if (PrivacyUI* ui = PrivacyUI::gInstance()) ui->ClickDelete();
  };
  message_ = &p.Add<Label>("message", "");
  message_->size = 20;
  message_->color = theme.textQuiet;
  message_->layout = Layout::At(0.5f, 1, {560, 30}, {0, -112});
  Done(*privacy_, [] {
    if (PrivacyUI* ui = PrivacyUI::gInstance()) ui->ClickClose();
  });

  // One button a page, two to a row.
  const std::vector<CommunityLink> links = Links().List();
  // Rounds up, so 4 links make 2 rows and 5 make 3; the card is then 230 + 3 * 76 = 458 high.
  const int rows = static_cast<int>(links.size() + 1) / 2;
  const float rowH = 76;
  community_ = &root.top().Add<gui::Popup>("community", Vec2{640, 230 + rows * rowH});
  gui::Panel& c = community_->card();
  Title(c, "COMMUNITY");
  for (size_t i = 0; i < links.size(); ++i) {
    Button& b = c.Add<Button>(links[i].id, links[i].title);
    b.label().size = 26;
    const float x = i % 2 == 0 ? -152.0f : 152.0f;
    // A last link with no partner is centred. With 5 links, i = 4 gets x = 0 and y = 110 + 2 * 76
    // = 262, while i = 3 gets x = 152 and y = 186.
    const bool alone = i % 2 == 0 && i + 1 == links.size();
    b.layout = Layout::At(0.5f, 0, {290, 64}, {alone ? 0.0f : x, 110 + static_cast<float>(i / 2) * rowH});
    // The id is copied because links is a local that is gone once Build returns.
    b.onClick = [id = links[i].id] {
      if (CommunityUI* ui = CommunityUI::gInstance()) ui->ClickLink(id);
    };
  }
  Done(*community_, [] {
    if (CommunityUI* ui = CommunityUI::gInstance()) ui->ClickClose();
  });
}

gui::Popup& PrivacyAndCommunityView::privacy() {
  // Build sets the pop-up pointers, so it must have run before one is dereferenced.
  EnsureBuilt(host()->root());
  return *privacy_;
}

gui::Popup& PrivacyAndCommunityView::community() {
  EnsureBuilt(host()->root());
  return *community_;
}

void PrivacyAndCommunityView::Refresh() {
  gui::Widget& top = host()->root().top();
  // Raises a pop-up only as it goes from hidden to shown, so the order is not disturbed on later
  // refreshes.
  auto show = [&](gui::Popup& popup, bool up) {
    // Over the settings they were opened from.
    if (up && !popup.IsShown()) top.BringToFront(&popup);
    ScreenHost::Sync(popup, up);
  };
  const PrivacyUI* p = PrivacyUI::gInstance();
  const bool privacyUp = p && p->IsShow;
  if (privacyUp) {
    consent_->Set(consent::IsAllowed(), false);
    message_->text = p->message;
  }
  show(*privacy_, privacyUp);
  const CommunityUI* c = CommunityUI::gInstance();
  show(*community_, c && c->IsShow);
}

namespace screens {

// The result tells whether the scene has the pop-up, so it is also true when the pop-up was open
// already.
bool OpenPrivacy() {
  PrivacyUI* p = PrivacyUI::gInstance();
  if (p) p->SShow();
  return p != nullptr;
}

bool OpenCommunity() {
  CommunityUI* c = CommunityUI::gInstance();
  if (c) c->SShow();
  return c != nullptr;
}

}  // namespace screens

}  // namespace rb
