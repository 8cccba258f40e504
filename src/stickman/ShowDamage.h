// Floating damage numbers and "Miss": they drift up and fade over the fight.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/Singleton.h"

namespace rb {

class ShowDamage : public Singleton<ShowDamage> {
 public:
  Vec2 moveAmount{30, 90};  // px at 720 p: greatest sideways drift, rise
  float duration = 0.9f;
  float rotateMin = -10, rotateMax = 10;

  // Shows one number (or "Miss") at a world position.
  void OnTakeDamage(const std::string& damage, bool isHeadshot, bool isCritical, const Vec3& worldPosition);
  int activeCount() const { return static_cast<int>(labels_.size()); }
  // The most recent label's text and colour (for tests).
  std::string lastText() const { return labels_.empty() ? std::string() : labels_.back().text; }
  Color lastColor() const { return labels_.empty() ? Color() : labels_.back().color; }
  float lastSize() const { return labels_.empty() ? 0.0f : labels_.back().size; }

  struct Label {
    std::string text;
    Color color;
    float size;       // px at 720 p
    Vec2 from, to;    // px from the screen centre, y up
    float age = 0;
  };
  const std::vector<Label>& labels() const { return labels_; }

 protected:
  void OnFrame() override;

 private:
  friend class ShowDamageOverlay;
  std::vector<Label> labels_;
};

class ShowDamageOverlay : public ScreenOverlay {
 public:
  void DrawOverlay(Canvas& canvas, float w, float h) override;
};

}  // namespace rb
