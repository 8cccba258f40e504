/*
 * ConsentUI decides at the start whether to ask and passes on the answer, and ConsentView keeps a
 * card on screen while IsShow is set. Both answers take the same path: the click guard, then
 * consent::Give, then HHide. The buttons find the logic through gInstance() when they are pressed,
 * so they do nothing if it is gone.
 */
#include "ui/ConsentPopup.h"

#include "engine/runtime/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "services/AnalyticsConsent.h"
#include "ui/App.h"

namespace rb {

void ConsentUI::OnStart() {
  if (consent::ShouldAsk(Services::Get().headless)) SShow();
}

void ConsentUI::ClickAllow() {
  // IsShow is tested first, so a press after the card has closed takes no lock, plays no click and
  // cannot give a second answer. Both buttons lock on the same pointer.
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  // The answer is given before the card hides, so whatever follows the closing finds it already
  // made.
  consent::Give(true);
  HHide();
}

void ConsentUI::ClickNoThanks() {
  if (!IsShow || !App::CanClick(this, 0.1f)) return;
  consent::Give(false);
  HHide();
}

void ConsentView::Build(gui::Root& root) {
  using gui::Button;
  using gui::ButtonKind;
  using gui::Label;
  using gui::Layout;
  popup_ = &root.top().Add<gui::Popup>("consent", Vec2{680, 400});
  gui::Panel& card = popup_->card();
  Label& title = card.Add<Label>("title", "USAGE STATISTICS");
  title.bold = true;
  title.size = gui::CurrentTheme().titleSize;
  title.layout = Layout::At(0.5f, 0, {600, 70}, {0, 26});
  Label& body = card.Add<Label>("body",
                                "May the game send anonymous usage statistics (the levels played, the "
                                "advertisements shown) to help make it better? You can change your answer in "
                                "the settings.");
  body.wrap = true;
  body.size = 26;
  body.color = gui::CurrentTheme().textQuiet;
  body.layout = Layout::At(0.5f, 0, {600, 140}, {0, 102});
  Button& allow = card.Add<Button>("allow", "Allow", ButtonKind::Primary);
  allow.layout = Layout::At(1, 1, {260, 92}, {-36, -32});
  allow.onClick = [] {
    if (ConsentUI* c = ConsentUI::gInstance()) c->ClickAllow();
  };
  Button& no = card.Add<Button>("nothanks", "No thanks", ButtonKind::Quiet);
  no.layout = Layout::At(0, 1, {240, 72}, {36, -42});
  // Shared by the button and Back, so leaving with Back gives a refusal and does not leave the
  // question open.
  auto refuse = [] {
    if (ConsentUI* c = ConsentUI::gInstance()) c->ClickNoThanks();
  };
  no.onClick = refuse;
  popup_->onBack = refuse;
  popup_->defaultFocus = "allow";
}

gui::Popup& ConsentView::popup() {
  EnsureBuilt(host()->root());
  return *popup_;
}

void ConsentView::Refresh() {
  const ConsentUI* c = ConsentUI::gInstance();
  const bool up = c && c->IsShow;
  ScreenHost::Sync(*popup_, up);
  // In front of whatever opens after it (the weapon choice of a match starting under it).
  if (up) {
    gui::Widget& top = host()->root().top();
    // The last child is the one in front. The list cannot be empty here, because popup_ is in it,
    // and the test avoids moving the popup when it is already there.
    if (top.children().back().get() != popup_) top.BringToFront(popup_);
  }
}

}  // namespace rb
