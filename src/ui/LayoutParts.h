// Taking a screen's widgets from its layout file: the screen by name, and each widget the
// code needs by name and kind inside it. Whatever the file lacks (or has of another kind)
// is made plain where the code says and logged, so a damaged file still leaves every
// button a player needs.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollView.h"

namespace rb::screens {

template <typename T>
constexpr const char* WidgetKindName() {
  if constexpr (std::is_same_v<T, gui::Button>) return "button";
  else if constexpr (std::is_same_v<T, gui::Counter>) return "counter";
  else if constexpr (std::is_same_v<T, gui::Label>) return "label";
  else if constexpr (std::is_same_v<T, gui::Icon>) return "icon";
  else if constexpr (std::is_same_v<T, gui::Panel>) return "panel";
  else if constexpr (std::is_same_v<T, gui::ProgressBar>) return "progress bar";
  else if constexpr (std::is_same_v<T, gui::ScrollView>) return "scroll list";
  else if constexpr (std::is_same_v<T, gui::Popup>) return "popup";
  else if constexpr (std::is_same_v<T, gui::Screen>) return "screen";
  else return "widget";
}

// The tree `name` of the file, as a T, added to `into`; a plain one (logged) when the file
// has none of that kind. `make` builds the plain one.
template <typename T, typename Make>
T& TakeTree(gui::LayoutFile& file, gui::Widget& into, const std::string& name, const Make& make) {
  std::unique_ptr<gui::Widget> w = file.Has(name) ? file.Take(name) : nullptr;
  if (w && !dynamic_cast<T*>(w.get())) {
    log::Warn("ui: {}: \"{}\" is not a {}; a plain one is used", file.source(), name, WidgetKindName<T>());
    w.reset();
  } else if (!w) {
    log::Warn("ui: {}: there is no {} \"{}\"; a plain one is used", file.source(), WidgetKindName<T>(), name);
  }
  if (!w) w = make();
  return static_cast<T&>(into.AddChild(std::move(w)));
}

// The widget `name` of kind T inside `in`, or a plain one added to `parent` at `where`
// (logged).
template <typename T, typename... A>
T& Need(gui::Widget& in, gui::Widget& parent, const std::string& source, const char* name, gui::Layout where,
        A&&... args) {
  if (T* w = in.FindAs<T>(name)) return *w;
  log::Warn("ui: {}: {} has no {} \"{}\"; a plain one is used", source, in.name, WidgetKindName<T>(), name);
  T& w = parent.Add<T>(name, std::forward<A>(args)...);
  w.layout = where;
  return w;
}

}  // namespace rb::screens
