// Taking a screen's widgets out of its layout file (content/ui/*.json) so that a damaged file
// never leaves the player stuck: a pop-up the file lacks, or one of the wrong kind, is made
// plain; a widget the screen needs and the file lacks is made plain where the screen says.
// Each stand-in is logged with the file and the name.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace rb::layoutparts {

// The pop-up `name` of `file`, added to `into`; a plain one with a `card`-sized card when the
// file has none (or has something else under that name).
inline gui::Popup& TakePopup(gui::LayoutFile& file, gui::Widget& into, const char* name, Vec2 card) {
  std::unique_ptr<gui::Widget> w = file.Take(name);
  if (w && !dynamic_cast<gui::Popup*>(w.get())) {
    log::Warn("ui: {}: \"{}\" is not a popup; a plain one is used", file.source(), name);
    w.reset();
  }
  if (!w) w = std::make_unique<gui::Popup>(name, card);
  return static_cast<gui::Popup&>(into.AddChild(std::move(w)));
}

template <typename T>
constexpr const char* KindName() {
  if constexpr (std::is_same_v<T, gui::Button>) return "button";
  else if constexpr (std::is_same_v<T, gui::Counter>) return "counter";
  else if constexpr (std::is_same_v<T, gui::ProgressBar>) return "progress bar";
  else if constexpr (std::is_same_v<T, gui::Slider>) return "slider";
  else if constexpr (std::is_same_v<T, gui::Toggle>) return "toggle";
  else return "label";
}

// The widget `name` of kind T in the pop-up, or a plain one made with `args` and put at `where`
// in its card.
template <typename T, typename... A>
T& Need(const gui::LayoutFile& file, gui::Popup& p, std::string_view name, gui::Layout where, A&&... args) {
  if (T* w = p.FindAs<T>(name)) return *w;
  log::Warn("ui: {}: {} has no {} \"{}\"; a plain one is used", file.source(), p.name, KindName<T>(), name);
  T& w = p.card().Add<T>(std::string(name), std::forward<A>(args)...);
  w.layout = where;
  return w;
}

}  // namespace rb::layoutparts
