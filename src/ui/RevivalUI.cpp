// The revival offer: five seconds of game time to watch a video and stand up again. The
// countdown holds while the game is paused and while the video plays (a video watched to
// the end must not find the offer expired behind it).
#include "core/Log.h"
#include "ui/MatchScreens.h"
#include "ui/RewardedVideo.h"

namespace rb {

void RevivalUI_Rewarded::SShow(std::function<void(bool)> onHide) {
  timeShow = 0;
  videoShowing = false;
  onHide_ = std::move(onHide);
  PopupUI::SShow();
}

void RevivalUI_Rewarded::Close(bool revived, const char* why) {
  if (!IsShow) return;
  videoShowing = false;
  PopupUI::HHide();
  if (why) log::Info("Revival: {} ({})", revived ? "true" : "false", why);
  else log::Info("Revival: {}", revived ? "true" : "false");
  auto cb = std::move(onHide_);
  onHide_ = nullptr;
  if (cb) cb(revived);
}

void RevivalUI_Rewarded::HHide() { Close(true, "every enemy died"); }

void RevivalUI_Rewarded::ClickWatchVideo() {
  if (!IsShow || videoShowing || !App::CanClick(this, 0.1f)) return;
  videoShowing = true;
  Ref<RevivalUI_Rewarded> self(this);
  rewarded::Show({"rewarded_revival_", "rewarded_revival",
                  [self] {
                    if (RevivalUI_Rewarded* me = self.Get()) me->Close(true);
                  },
                  [self] {
                    if (RevivalUI_Rewarded* me = self.Get()) me->videoShowing = false;
                  }});
}

void RevivalUI_Rewarded::ClickNoThanks() {
  if (!IsShow || videoShowing || !App::CanClick(&onHide_, 0.1f)) return;
  Close(false);
}

void RevivalUI_Rewarded::OnFrame() {
  if (!IsShow || videoShowing) return;
  timeShow += world().time().deltaTime();
  if (timeShow >= timeCount) Close(false, "time ran out");
}

}  // namespace rb
