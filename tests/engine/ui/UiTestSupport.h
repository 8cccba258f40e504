// A widget root driven like the game drives it: a world for the clock, an Input fed with
// injected pointers, keys and wheel turns, and one call per frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Root.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Theme.h"

namespace rb::gui::test {

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // One frame: the input's edges, the clock, the widgets.
  void Frame(float dt = kDt) {
    input.BeginFrame();
    world.Step(dt);
    root.Update(&input, screenW, screenH);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
  void Press(Vec2 p, int64_t id = Input::kMouseId) { input.InjectPointer(id, p, true); }
  void Move(Vec2 p, int64_t id = Input::kMouseId) { input.InjectPointer(id, p, true); }
  void Lift(Vec2 p, int64_t id = Input::kMouseId) { input.InjectPointer(id, p, false); }
  // Down and up a frame apart.
  void Tap(Vec2 p, int64_t id = Input::kMouseId) {
    Press(p, id);
    Frame();
    Lift(p, id);
    Frame();
  }
  void Key(rb::Key k) {
    input.InjectKey(k, true);
    Frame();
    input.InjectKey(k, false);
    Frame();
  }
  void Resize(float w, float h) {
    screenW = w;
    screenH = h;
    root.Arrange(w, h);
  }

  World world;
  Input input;
  Root root{world.time()};
  float screenW = 1280, screenH = 720;
};

inline bool Inside(const RectF& inner, const RectF& outer) {
  constexpr float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.Right() <= outer.Right() + e &&
         inner.Bottom() <= outer.Bottom() + e;
}

// Rule checks on a drawn tree, for pictures a person looks at: every widget inside the screen
// (a list's cells may go past its ends), the edge-anchored ones clear of the safe border, no
// two neighbours overlapping, every text whole and at least 24 px at 720p. `what` names the
// picture in failures.
inline void Audit(Root& root, Widget& screen, const std::string& what) {
  const RectF view = root.screenRect();
  std::vector<Widget*> stack{&screen};
  while (!stack.empty()) {
    Widget* w = stack.back();
    stack.pop_back();
    if (!w->visible) continue;
    bool scrolled = false;  // a list's cells go past its ends by design
    for (Widget* p = w->parent(); p; p = p->parent()) scrolled = scrolled || dynamic_cast<ScrollView*>(p);
    if (!scrolled) {
      EXPECT_TRUE(Inside(w->rect(), view)) << what << ": " << w->name << " leaves the screen";
    }
    if (w->layout.safeArea) {
      EXPECT_TRUE(Inside(w->rect(), root.safeRect())) << what << ": " << w->name << " is in the border";
    }
    if (auto* l = dynamic_cast<Label*>(w); l && !l->text.empty()) {
      EXPECT_EQ(l->shownText().find("\xE2\x80\xA6"), std::string::npos) << what << ": " << l->text << " was cut";
      EXPECT_GE(l->shownSize() + 0.5f, CurrentTheme().minTextSize * root.scale() * 0.99f)
          << what << ": " << l->text << " is drawn at " << l->shownSize() << " px";
    }
    // Neighbours that are separate controls or cards do not overlap (a button's own label and
    // icon sit on it by design, and so does whatever lies over a backdrop that covers its
    // whole parent: a pop-up's mask, a screen's dimmed scene).
    if (!dynamic_cast<Button*>(w)) {
      const auto& kids = w->children();
      auto backdrop = [w](const Widget& k) { return dynamic_cast<const Mask*>(&k) || k.rect() == w->rect(); };
      for (size_t i = 0; i < kids.size(); ++i) {
        for (size_t j = i + 1; j < kids.size(); ++j) {
          if (!kids[i]->visible || !kids[j]->visible || backdrop(*kids[i])) continue;
          EXPECT_FALSE(kids[i]->rect().Overlaps(kids[j]->rect()))
              << what << ": " << kids[i]->name << " overlaps " << kids[j]->name;
        }
      }
    }
    for (auto& c : w->children()) stack.push_back(c.get());
  }
}

}  // namespace rb::gui::test
