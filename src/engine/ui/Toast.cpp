/*
 * Builds one screen with a card and a label, then reuses it for each queued text. Push only
 * appends; Update does the rest, counting down the hold while the toast is shown, hiding it, and
 * taking the next text once it is no longer visible.
 */
#include "engine/ui/Toast.h"

namespace rb::gui {

ToastQueue::ToastQueue(std::string n) : Widget(std::move(n)) {
  const Theme& t = CurrentTheme();
  layout = Layout::Fill();
  toast_ = &Add<Screen>();
  toast_->layout = Layout::At(0.5f, 0, {620, 116});
  toast_->layout.safeArea = true;
  toast_->tweens.push_back(WidgetTween::Position({0, -36}, {0, 0}, t.showTime, kShowGroup));
  toast_->tweens.push_back(WidgetTween::Alpha(0, 1, t.showTime, kShowGroup));
  toast_->tweens.push_back(WidgetTween::Position({0, 0}, {0, -24}, t.hideTime, kHideGroup, Ease::InQuad));
  toast_->tweens.push_back(WidgetTween::Alpha(1, 0, t.hideTime, kHideGroup, Ease::InQuad));
  card_ = &toast_->Add<Panel>();
  card_->layout = Layout::Fill();
  card_->solid = false;
  card_->color = t.popupCard;  // a notice never stands between a finger and the game
  label_ = &card_->Add<Label>();
  label_->layout = Layout::Fill(14);
  label_->bold = true;
  label_->wrap = true;
  toast_->SetShown(false);
}

void ToastQueue::Push(std::string text) { queue_.push_back(std::move(text)); }

// Points at the label's own text, so a kept pointer reads the next toast's words later.
const std::string* ToastQueue::current() const { return toast_->visible ? &label_->text : nullptr; }

void ToastQueue::Update(float dt) {
  if (toast_->IsShown()) {
    hold_ -= dt;
    if (hold_ <= 0) toast_->Hide();
    return;
  }
  if (toast_->visible || !canPush || queue_.empty()) return;  // the last one is still leaving
  label_->text = std::move(queue_.front());
  queue_.pop_front();
  // Decided after the pop and not changed by later pushes: of two queued texts the first holds 1
  // s, the second 3 s if nothing has joined it.
  hold_ = queue_.empty() ? longTime : shortTime;
  toast_->Show();
}

}  // namespace rb::gui
