// Taking a screen's widgets out of its layout file so that a damaged or outdated file never
// leaves the player stuck: a screen that is missing or of the wrong kind is made plain, a
// widget the code needs is made plain at a place of its own, each with one log line.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Popup.h"

namespace rb::screenparts {

// The tree `name` of `file` as a T (a Screen or a Popup), added under `into`; a plain T
// made by `make` (logged) when the file has none of that kind.
template <typename T, typename Make>
T& Take(gui::LayoutFile& file, gui::Widget& into, std::string_view name, Make make) {
  std::unique_ptr<gui::Widget> w = file.Take(name);
  if (w && !dynamic_cast<T*>(w.get())) {
    log::Warn("ui: {}: \"{}\" is not the kind of screen the game needs; a plain one is used", file.source(), name);
    w.reset();
  }
  if (!w) w = make();
  return static_cast<T&>(into.AddChild(std::move(w)));
}

// Where a widget of a screen goes when the file has none: into the pop-up's card, else
// into the screen itself.
inline gui::Widget& Holder(gui::Widget& screen) {
  if (auto* p = dynamic_cast<gui::Popup*>(&screen)) return p->card();
  return screen;
}

// The widget `name` of kind T in `screen`, or a plain one put at `where` (logged).
template <typename T, typename... A>
T& Need(gui::Widget& screen, std::string_view file, const char* name, gui::Layout where, A&&... args) {
  if (T* w = screen.FindAs<T>(name)) return *w;
  log::Warn("ui: {}: {} has no usable \"{}\"; a plain one is used", file, screen.name, name);
  T& w = Holder(screen).Add<T>(name, std::forward<A>(args)...);
  w.layout = where;
  return w;
}

}  // namespace rb::screenparts
