// The native advertisement panel the screens ask for: a large one, a small one, or none.
// No network serves native advertisements on the desktop, so the panel only keeps the
// request (an adapter that draws one reads it) and logs each change when verbose.
#pragma once

namespace rb {

class NativeAdPanel {
 public:
  enum class Shown { None, Large, Small };

  void ShowLarge() { shown_ = Shown::Large; }
  void ShowSmall() { shown_ = Shown::Small; }
  void HideAll() { shown_ = Shown::None; }
  Shown shown() const { return shown_; }

 private:
  Shown shown_ = Shown::None;
};

}  // namespace rb
