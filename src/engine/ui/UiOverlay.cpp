/*
 * Creates the widget root on first use and drives it: OnFrame updates it for the screen's size,
 * and DrawOverlay draws it and records the size, which OnFrame falls back on when there is no
 * render device.
 */
#include "engine/ui/UiOverlay.h"

#include "engine/render/RenderDevice.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"

namespace rb::gui {

Root& UiOverlay::root() {
  if (!root_) root_ = std::make_unique<Root>(world().time());
  return *root_;
}

void UiOverlay::OnFrame() {
  float w = w_, h = h_;
  if (RenderDevice* rd = Services::Get().render) {
    w = static_cast<float>(rd->Width());
    h = static_cast<float>(rd->Height());
  }
  // Also reached when the device reports a zero size.
  if (w <= 0 || h <= 0) {
    // Nothing drawn yet (headless runs draw only the frames someone looks at).
    const Camera* cam = Camera::main();
    w = cam ? cam->screenWidth() : 1280;
    h = cam ? cam->screenHeight() : 720;
  }
  root().Update(takesInput ? Services::Get().input : nullptr, w, h);
}

void UiOverlay::DrawOverlay(Canvas& canvas, float screenW, float screenH) {
  w_ = screenW;
  h_ = screenH;
  root().Draw(canvas, Services::Get().sprites);
}

}  // namespace rb::gui
