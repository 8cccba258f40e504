/*
 * Builds two loading displays on first use and copies the loaders' state into their widgets every
 * frame. Neither view keeps progress of its own: SplashView reads LoadingManager and
 * LoadUIAsyncView reads LoadUIAsync, and both cope with the loader being absent. The base class's
 * OnFrame runs last, after the widgets have their new values.
 */
#include "ui/SplashView.h"

#include <cmath>

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Screen.h"
#include "ui/LoadUIAsync.h"
#include "ui/LoadingManager.h"

namespace rb {

using gui::Label;
using gui::Layout;

void SplashView::Build() {
  const gui::Theme& theme = gui::CurrentTheme();
  screen_ = &root().top().Add<gui::Screen>("splash");
  screen_->layout = Layout::Fill();

  // The name, big and bold, with a dark edge so it reads over any sky.
  title_ = &screen_->Add<Label>("title", "RAGBRAWL");
  title_->layout = Layout::Centered({900, 170}, {0, -70});
  title_->size = 132;
  title_->bold = true;
  title_->outline = true;
  title_->tweens.push_back(gui::WidgetTween::Scale(0.8f, 1, 0.35f, gui::kShowGroup, Ease::OutBack));
  title_->tweens.push_back(gui::WidgetTween::Alpha(0, 1, 0.25f, gui::kShowGroup));
  Label& tagline = screen_->Add<Label>("tagline", "Stickman brawls with real physics");
  tagline.layout = Layout::Centered({760, 48}, {0, 36});
  tagline.size = 32;
  tagline.bold = true;
  tagline.color = theme.coin;
  tagline.outline = true;

  // The bar on a small card near the bottom, the running text above its left end and the
  // percentage above its right.
  gui::Panel& card = screen_->Add<gui::Panel>("progressCard");
  card.layout = Layout::At(0.5f, 1, {640, 112}, {0, -40});
  card.layout.safeArea = true;
  loading_ = &card.Add<Label>("loading", "Loading");
  loading_->layout = Layout::At(0, 0, {360, 40}, {28, 14});
  loading_->h = Align::Left;
  loading_->bold = true;
  percent_ = &card.Add<Label>("percent", "0%");
  percent_->layout = Layout::At(1, 0, {160, 40}, {-28, 14});
  percent_->h = Align::Right;
  percent_->bold = true;
  percent_->color = theme.coin;
  bar_ = &card.Add<gui::ProgressBar>("bar");
  // The 584 wide bar centred on the 640 wide card leaves 28 on each side, the same inset as the
  // two labels above it; change them together.
  bar_->layout = Layout::At(0.5f, 1, {584, 26}, {0, -22});
  bar_->speed = 3;
  // Hidden first, so that Show is a real change from hidden to shown.
  screen_->SetShown(false);
  screen_->Show();
}

// Builds on demand, so it can be called before the first frame. bar(), loading() and percent()
// only dereference pointers that Build sets, so one of the two must have happened before them.
gui::Screen& SplashView::screen() {
  if (!screen_) Build();
  return *screen_;
}

void SplashView::OnFrame() {
  if (!screen_) Build();
  // With no manager the labels and the bar keep their last values, at first "Loading" and "0%".
  if (const LoadingManager* m = LoadingManager::gInstance()) {
    loading_->text = m->labelLoading;
    percent_->text = m->txtProcess;
    bar_->SetValue(m->process);
  }
  gui::UiOverlay::OnFrame();
}

void LoadUIAsyncView::OnFrame() {
  if (!popup_) {
    popup_ = &root().top().Add<gui::Popup>("loadingPopup", Vec2{560, 180});
    Label& text = popup_->card().Add<Label>("text", "Loading...");
    text.layout = Layout::At(0.5f, 0, {480, 44}, {0, 28});
    text.bold = true;
    bar_ = &popup_->card().Add<gui::ProgressBar>("bar");
    bar_->layout = Layout::At(0.5f, 1, {480, 26}, {0, -40});
  }
  const LoadUIAsync* l = LoadUIAsync::gInstance();
  // The bar is fed only while the load is showing, so a closing pop-up keeps its last progress.
  if (l && l->IsShow) bar_->SetValue(l->sprProgress);
  const bool show = l && l->IsShow;
  // This runs every frame, so Show and Hide are called only when the wanted state differs from the
  // pop-up's own. A missing LoadUIAsync counts as not showing and closes the pop-up.
  if (show && !popup_->IsShown()) popup_->Show();
  if (!show && popup_->IsShown()) popup_->Hide();
  gui::UiOverlay::OnFrame();
}

}  // namespace rb
