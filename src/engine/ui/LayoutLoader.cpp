/*
 * Builds widget trees from JSON layout files. LayoutFile::FromJson goes through the top-level
 * entries and BuildWidget turns each into a widget: Make picks the class by "type" and reads its
 * own fields, then the shared layout, flags and tweens are read, then the children by recursion. A
 * Reader wraps one entry with its source and path, so a wrong value is logged with its place and
 * the field keeps what it had. The finished trees wait in trees_ until Take hands each one over,
 * once.
 */
#include "engine/ui/LayoutLoader.h"

#include <cmath>
#include <functional>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Toggle.h"

namespace rb::gui {

using nlohmann::json;

namespace {

// Larger than any screen in reference px; keeps a typo like 1e9 from reaching the canvas.
constexpr float kLimit = 100000;

// Reads the fields of one entry, logging what is wrong with the file and the entry's path.
struct Reader {
  // References only: the entry and the path string must outlive the Reader.
  const json& j;
  std::string_view source;
  const std::string& path;

  // Call it only for a key that is present: indexing a const json object with a missing key is
  // undefined.
  void Bad(std::string_view key, std::string_view want) const {
    log::Warn("ui: {}: {}: \"{}\" is {}, not {}; keeping the default", source, path, key, j[std::string(key)].dump(), want);
  }
  const json* Field(std::string_view key) const {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }
  static bool Finite(const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= kLimit; }

  void Number(std::string_view key, float& out) const {
    const json* v = Field(key);
    if (!v) return;
    if (Finite(*v)) out = v->get<float>();
    else Bad(key, "a number");
  }
  void Int(std::string_view key, int& out) const {
    const json* v = Field(key);
    if (!v) return;
    // A number written as 2.0 is stored as floating point, so it is refused here just like 2.5.
    if (v->is_number_integer() && std::abs(v->get<int64_t>()) <= 10000) out = static_cast<int>(v->get<int64_t>());
    else Bad(key, "a whole number");
  }
  void Flag(std::string_view key, bool& out) const {
    const json* v = Field(key);
    if (!v) return;
    if (v->is_boolean()) out = v->get<bool>();
    else Bad(key, "true or false");
  }
  void Text(std::string_view key, std::string& out) const {
    const json* v = Field(key);
    if (!v) return;
    if (v->is_string()) out = v->get<std::string>();
    else Bad(key, "a text");
  }
  void Pair(std::string_view key, Vec2& out) const {
    const json* v = Field(key);
    if (!v) return;
    // Both numbers must pass or neither is written; the size test guards the two index reads.
    if (v->is_array() && v->size() == 2 && Finite((*v)[0]) && Finite((*v)[1])) out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    else Bad(key, "a pair of numbers");
  }
  void Size(std::string_view key, Vec2& out) const {
    Vec2 v = out;
    Pair(key, v);
    out = v;
  }
  void Paint(std::string_view key, Color& out) const {
    const json* v = Field(key);
    if (!v) return;
    // Parsed into a local, so a text that FromHex rejects cannot leave a half-read colour in
    // `out`.
    Color c;
    if (v->is_string() && Color::FromHex(v->get<std::string>().c_str(), c)) out = c;
    else Bad(key, "a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
  }
  // One of `names` (their position is the value); false when absent or unknown.
  template <typename E, size_t N>
  void Choice(std::string_view key, const std::string_view (&names)[N], E& out) const {
    // The cast relies on each list being in the order of its enum: "quiet" is at position 2, the
    // value of ButtonKind::Quiet. A value that is not a text reaches the same warning as an
    // unknown name.
    const json* v = Field(key);
    if (!v) return;
    if (v->is_string()) {
      for (size_t i = 0; i < N; ++i) {
        if (names[i] == v->get<std::string>()) {
          out = static_cast<E>(i);
          return;
        }
      }
    }
    std::string want = "one of";
    for (size_t i = 0; i < N; ++i) want += std::string(i ? ", \"" : " \"") + std::string(names[i]) + "\"";
    Bad(key, want);
  }
};

// Must follow the order of Ease in Tween.h; a new curve goes in both at the same position.
constexpr std::string_view kEaseNames[] = {"Linear",  "InQuad",    "OutQuad", "InOutQuad", "InCubic",
                                           "OutCubic", "InOutCubic", "InSine", "OutSine",   "InOutSine",
                                           "InBack",  "OutBack",   "InOutBack", "OutElastic", "OutBounce"};
constexpr std::string_view kProperties[] = {"position", "scale", "alpha"};
constexpr std::string_view kKinds[] = {"primary", "secondary", "quiet", "custom"};
constexpr std::string_view kAligns[] = {"left", "center", "right"};
constexpr std::string_view kVAligns[] = {"top", "middle", "bottom"};
constexpr std::string_view kFlows[] = {"rows", "columns"};
constexpr std::string_view kAxes[] = {"horizontal", "vertical"};

void ReadLayout(const Reader& r, Layout& l) {
  // Read before the pivot, because a name or an [x, y] pair also sets the pivot and an explicit
  // "pivot" must win. The four-number form leaves the pivot alone.
  if (const json* a = r.Field("anchor")) {
    if (a->is_string()) {
      if (!NamedAnchor(a->get<std::string>(), l)) r.Bad("anchor", "a named anchor (\"center\", \"top-left\", ...)");
    } else if (a->is_array() && a->size() == 2 && Reader::Finite((*a)[0]) && Reader::Finite((*a)[1])) {
      l.anchorMin = l.anchorMax = l.pivot = {(*a)[0].get<float>(), (*a)[1].get<float>()};
    } else if (a->is_array() && a->size() == 4 && std::all_of(a->begin(), a->end(), Reader::Finite)) {
      l.anchorMin = {(*a)[0].get<float>(), (*a)[1].get<float>()};
      l.anchorMax = {(*a)[2].get<float>(), (*a)[3].get<float>()};
    } else {
      r.Bad("anchor", "a named anchor, [x, y] or [minX, minY, maxX, maxY]");
    }
  }
  r.Pair("pivot", l.pivot);
  r.Pair("pos", l.pos);
  r.Size("size", l.size);
  r.Flag("safeArea", l.safeArea);
  // A fixed size cannot be negative (a stretched one can: it is a margin).
  if (l.anchorMin.x == l.anchorMax.x && l.size.x < 0) {
    log::Warn("ui: {}: {}: a width of {} is taken as 0", r.source, r.path, l.size.x);
    l.size.x = 0;
  }
  if (l.anchorMin.y == l.anchorMax.y && l.size.y < 0) {
    log::Warn("ui: {}: {}: a height of {} is taken as 0", r.source, r.path, l.size.y);
    l.size.y = 0;
  }
}

void ReadTweens(const Reader& r, Widget& w) {
  const json* list = r.Field("tweens");
  if (!list) return;
  if (!list->is_array()) {
    r.Bad("tweens", "a list");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string path = r.path + ".tweens[" + std::to_string(i) + "]";
    const json& e = (*list)[i];
    if (!e.is_object()) {
      log::Warn("ui: {}: {}: a tween must be an object; skipped", r.source, path);
      continue;
    }
    const Reader t{e, r.source, path};
    WidgetTween tw;
    // A missing property drops the tween, while an unknown one is logged by Choice and the default
    // property stays.
    if (!t.Field("property")) {
      log::Warn("ui: {}: {}: a tween needs a \"property\"; skipped", r.source, path);
      continue;
    }
    t.Choice("property", kProperties, tw.property);
    // Position uses both coordinates; scale and alpha are a single number kept in x.
    auto value = [&](std::string_view key, Vec2& out) {
      if (tw.property == TweenProperty::Position) t.Pair(key, out);
      else t.Number(key, out.x);
    };
    // Scale and alpha rest at 1, so an end left out means full size or opaque: alpha with only
    // "from": 0 runs from 0 to 1. This must stand between reading the property and reading the
    // ends.
    if (tw.property != TweenProperty::Position) tw.from.x = tw.to.x = 1;
    value("from", tw.from);
    value("to", tw.to);
    t.Number("duration", tw.duration);
    t.Number("delay", tw.delay);
    t.Number("group", tw.group);
    t.Choice("ease", kEaseNames, tw.ease);
    if (tw.duration < 0 || tw.delay < 0) {
      log::Warn("ui: {}: {}: a negative duration or delay is taken as 0", r.source, path);
      tw.duration = std::max(0.0f, tw.duration);
      tw.delay = std::max(0.0f, tw.delay);
    }
    w.tweens.push_back(tw);
  }
}

void TextSize(const Reader& r, float& size) {
  r.Number("textSize", size);
  // Checked even when "textSize" is absent, so a size from a style or the theme is raised too.
  const float least = CurrentTheme().minTextSize;
  if (size < least) {
    log::Warn("ui: {}: {}: text of {} px is too small to read on a phone; drawn at {} px", r.source, r.path, size, least);
    size = least;
  }
}

void ReadLabel(const Reader& r, Label& l) {
  // The style comes first so that the entry's own fields can override it: "title" with "bold":
  // false gives the title size in plain weight.
  std::string style;
  r.Text("style", style);
  if (style == "title") {
    l.bold = true;
    l.size = CurrentTheme().titleSize;
  } else if (!style.empty() && style != "body") {
    r.Bad("style", "\"title\" or \"body\"");
  }
  r.Text("text", l.text);
  TextSize(r, l.size);
  r.Flag("bold", l.bold);
  r.Paint("color", l.color);
  // Choice stores a position, and both lists end up as the one Align type: "left" and "top" both
  // become value 0, "right" and "bottom" value 2. The ints start from the current alignment so
  // that an absent key keeps it.
  int h = static_cast<int>(l.h), v = static_cast<int>(l.v);
  r.Choice("align", kAligns, h);
  r.Choice("valign", kVAligns, v);
  l.h = static_cast<Align>(h);
  l.v = static_cast<Align>(v);
  r.Flag("wrap", l.wrap);
  r.Flag("outline", l.outline);
}

void ReadGrid(const Reader& r, Grid& g) {
  r.Choice("flow", kFlows, g.flow);
  r.Int("lines", g.lines);
  if (g.lines < 1) {
    log::Warn("ui: {}: {}: a grid needs at least one line; taking 1", r.source, r.path);
    g.lines = 1;
  }
  r.Size("cell", g.cell);
  r.Size("spacing", g.spacing);
  r.Size("padding", g.padding);
  // A cell cannot be smaller than nothing, but spacing and padding may stay negative, and negative
  // spacing lets cells overlap.
  g.cell = {std::max(0.0f, g.cell.x), std::max(0.0f, g.cell.y)};
}

// The widget of an entry's "type", with its own fields read; null when the type is unknown.
std::unique_ptr<Widget> Make(const Reader& r, const std::string& type) {
  std::string name;
  r.Text("name", name);
  if (type == "widget") return std::make_unique<Widget>(name);
  if (type == "panel") {
    auto p = std::make_unique<Panel>(name);
    r.Paint("color", p->color);
    r.Number("radius", p->radius);
    r.Flag("shadow", p->shadow);
    return p;
  }
  if (type == "label") {
    auto l = std::make_unique<Label>(name);
    ReadLabel(r, *l);
    return l;
  }
  if (type == "icon") {
    auto i = std::make_unique<Icon>(name);
    r.Text("sprite", i->sprite);
    r.Paint("color", i->color);
    return i;
  }
  if (type == "button") {
    auto b = std::make_unique<Button>(name);
    std::string text, icon;
    r.Text("text", text);
    r.Text("icon", icon);
    b->SetText(text);
    b->SetIcon(icon);
    r.Choice("kind", kKinds, b->kind);
    r.Text("badge", b->badge);
    TextSize(r, b->label().size);
    // Button::Draw uses this for the custom kind alone.
    r.Paint("color", b->color);
    return b;
  }
  if (type == "toggle") {
    auto t = std::make_unique<Toggle>(name);
    bool on = false;
    r.Flag("on", on);
    t->Set(on, false);
    return t;
  }
  if (type == "slider") {
    auto s = std::make_unique<Slider>(name);
    float value = 0;
    r.Number("min", s->min);
    r.Number("max", s->max);
    r.Number("step", s->step);
    r.Number("value", value);
    // Set last, once min, max and step hold the file's values.
    s->SetValue(value, false);
    return s;
  }
  if (type == "progress") {
    auto p = std::make_unique<ProgressBar>(name);
    float value = 0;
    r.Number("value", value);
    r.Paint("color", p->fill);
    p->SetValue(value, true);
    return p;
  }
  if (type == "grid") {
    auto g = std::make_unique<Grid>(name);
    ReadGrid(r, *g);
    return g;
  }
  if (type == "scroll") {
    ScrollView::Axis axis = ScrollView::Axis::Vertical;
    r.Choice("axis", kAxes, axis);
    auto s = std::make_unique<ScrollView>(name, axis);
    r.Number("snap", s->snap);
    if (const json* g = r.Field("grid")) {
      // The joined path is a temporary that lives until ReadGrid returns, long enough for the
      // Reader that refers to it.
      if (g->is_object()) ReadGrid(Reader{*g, r.source, r.path + ".grid"}, s->content());
      else r.Bad("grid", "an object");
    }
    return s;
  }
  if (type == "screen") {
    auto s = std::make_unique<Screen>(name);
    r.Flag("modal", s->modal);
    r.Text("defaultFocus", s->defaultFocus);
    return s;
  }
  if (type == "popup") {
    // The card size for an entry that gives none; a negative side is taken as 0.
    Vec2 card{560, 360};
    r.Size("card", card);
    auto p = std::make_unique<Popup>(name, Vec2{std::max(0.0f, card.x), std::max(0.0f, card.y)});
    r.Text("defaultFocus", p->defaultFocus);
    r.Paint("cardColor", p->card().color);
    return p;
  }
  if (type == "counter") {
    auto c = std::make_unique<Counter>(name);
    // A "text" here replaces the "0" of the constructor and stays until the counter next shows a
    // number.
    ReadLabel(r, *c);
    return c;
  }
  if (type == "toasts") return std::make_unique<ToastQueue>(name);
  return nullptr;
}

}  // namespace

// Returns null for an entry that is not an object or has an unknown type. Its children go with it,
// as they have no parent to join, but the caller carries on with the siblings.
std::unique_ptr<Widget> BuildWidget(const json& e, std::string_view source, const std::string& path) {
  if (!e.is_object()) {
    log::Warn("ui: {}: {}: a widget must be an object; skipped", source, path);
    return nullptr;
  }
  const Reader r{e, source, path};
  std::string type;
  r.Text("type", type);
  std::unique_ptr<Widget> w = Make(r, type);
  if (!w) {
    log::Warn("ui: {}: {}: unknown widget type \"{}\"; skipped with its children", source, path, type);
    return nullptr;
  }
  // The fields are read over the layout the constructor left, so keys absent from the entry keep
  // the widget's own defaults.
  ReadLayout(r, w->layout);
  r.Flag("visible", w->visible);
  r.Flag("enabled", w->enabled);
  r.Number("alpha", w->alpha);
  w->alpha = mathf::Clamp01(w->alpha);
  ReadTweens(r, *w);
  if (const json* kids = r.Field("children")) {
    if (!kids->is_array()) {
      r.Bad("children", "a list");
    } else {
      // A pop-up's children go in its card, a list's in its grid.
      Widget* into = w.get();
      if (auto* p = dynamic_cast<Popup*>(w.get())) into = &p->card();
      else if (auto* s = dynamic_cast<ScrollView*>(w.get())) into = &s->content();
      for (size_t i = 0; i < kids->size(); ++i) {
        const json& k = (*kids)[i];
        // Named children give paths such as "menu/play", unnamed ones "menu.children[2]", counted
        // by place in the file, so a skipped entry does not shift the numbers.
        std::string child = path + ".children[" + std::to_string(i) + "]";
        if (k.is_object() && k.contains("name") && k["name"].is_string()) child = path + "/" + k["name"].get<std::string>();
        if (auto c = BuildWidget(k, source, child)) into->AddChild(std::move(c));
      }
    }
  }
  return w;
}

LayoutFile LayoutFile::FromJson(const json& j, std::string source) {
  LayoutFile f;
  f.source_ = std::move(source);
  if (!j.is_object()) {
    log::Warn("ui: {}: a layout file must be an object of named widgets; nothing read", f.source_);
    return f;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Keys starting with '_' are passed over without a warning, so they can hold anything.
    if (!it.key().empty() && it.key()[0] == '_') continue;
    if (auto w = BuildWidget(it.value(), f.source_, it.key())) {
      if (w->name.empty()) w->name = it.key();
      f.trees_[it.key()] = std::move(w);
    }
  }
  return f;
}

LayoutFile LayoutFile::Load(std::string_view path) {
  std::optional<json> j = resources::LoadJson(path);
  // A file that did not load becomes one with no trees, so the caller gets a valid object and each
  // Take warns and returns null.
  if (!j) return FromJson(json::object(), std::string(path));
  return FromJson(*j, std::string(path));
}

std::unique_ptr<Widget> LayoutFile::Take(std::string_view name) {
  auto it = trees_.find(name);
  if (it == trees_.end() || !it->second) {
    log::Warn("ui: {}: there is no layout \"{}\"", source_, name);
    return nullptr;
  }
  // The entry stays in the map with a null pointer, so a second Take of the same name ends in the
  // warning above; each tree can be used once.
  return std::move(it->second);
}

}  // namespace rb::gui
