// What a screen view takes from its layout file: a named pop-up and the named widgets in it.
// Whatever the file lacks (or has of the wrong kind) is made plain, with one log line, so a
// damaged layout file never leaves the player without a button the game needs.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace rb::layoutparts {

// The pop-up of that name from the file, added to `into`; a plain one when the file has none.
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
  else if constexpr (std::is_same_v<T, gui::ScrollView>) return "scroll list";
  else if constexpr (std::is_same_v<T, gui::Slider>) return "slider";
  else if constexpr (std::is_same_v<T, gui::Toggle>) return "toggle";
  else if constexpr (std::is_same_v<T, gui::Label>) return "label";
  else return "widget";
}

// The widget of that name and kind in the pop-up's card, or a plain one put at `where`.
template <typename T, typename... A>
T& Need(gui::Popup& p, const char* source, const char* name, gui::Layout where, A&&... args) {
  // Searched in the card: the pop-up itself may bear the name its main button has.
  if (T* w = p.card().FindAs<T>(name)) return *w;
  log::Warn("ui: {}: {} has no {} \"{}\"; a plain one is used", source, p.name, KindName<T>(), name);
  T& w = p.card().Add<T>(name, std::forward<A>(args)...);
  w.layout = where;
  return w;
}

}  // namespace rb::layoutparts
