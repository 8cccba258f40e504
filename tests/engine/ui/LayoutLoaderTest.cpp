// Layout files: a good entry builds the tree it describes; anything wrong is logged with
// the file and the entry and skipped or left at its default, never thrown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ScrollView.h"

namespace rb::gui {
namespace {

using nlohmann::json;

// Feeds layout descriptions to the loader and checks both the widgets that come out and the
// messages that are logged. Inline JSON goes through FromJson together with a file name, Take
// hands over a tree by its key, and FindAs reaches the widgets inside it by name and type. Each
// test creates its log capture before loading, because the reading itself already logs. A good
// description, a faulty one and an absent file are covered in turn.
TEST(LayoutLoader, BuildsTheDescribedTree) {
  const json j = json::parse(R"({
    "_about": "a comment",
    "ask": {"type": "popup", "card": [500, 300], "defaultFocus": "go", "children": [
      {"type": "label", "name": "title", "text": "READY?", "style": "title", "anchor": "top", "pos": [0, 30], "size": [440, 70]},
      {"type": "button", "name": "go", "text": "FIGHT", "kind": "primary", "icon": "icon-play", "badge": "!",
       "anchor": [0.5, 1], "pos": [0, -30], "size": [280, 90],
       "tweens": [{"property": "position", "from": [0, 40], "to": [0, 0], "duration": 0.3, "ease": "OutBack", "group": 1}]},
      {"type": "scroll", "name": "list", "axis": "horizontal", "anchor": [0, 0, 1, 0], "size": [-40, 100],
       "grid": {"lines": 2, "cell": [90, 40]}, "children": [{"type": "panel"}, {"type": "panel"}]}
    ]}
  })");
  log::Capture capture;
  LayoutFile f = LayoutFile::FromJson(j, "test.json");
  // Only "ask" counts as a layout; the "_about" entry is passed over, and the check for "ui:"
  // below shows that it is not logged either.
  EXPECT_EQ(f.size(), 1u);
  auto w = f.Take("ask");
  // Take returns a general widget, so the cast also proves that "type" chose the right class.
  auto* popup = dynamic_cast<Popup*>(w.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->defaultFocus, "go");
  EXPECT_EQ(popup->card().layout.size, Vec2(500, 300));
  auto* title = popup->FindAs<Label>("title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->bold);
  EXPECT_FLOAT_EQ(title->size, CurrentTheme().titleSize);
  EXPECT_EQ(title->parent(), &popup->card()) << "a pop-up's children go in its card";
  auto* go = popup->FindAs<Button>("go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->kind, ButtonKind::Primary);
  EXPECT_EQ(go->text(), "FIGHT");
  EXPECT_EQ(go->badge, "!");
  // Two numbers in "anchor" name a single point, while the list's four give a minimum and a
  // maximum corner.
  EXPECT_EQ(go->layout.anchorMin, Vec2(0.5f, 1));
  ASSERT_EQ(go->tweens.size(), 1u);
  EXPECT_EQ(go->tweens[0].property, TweenProperty::Position);
  EXPECT_EQ(go->tweens[0].from, Vec2(0, 40));
  EXPECT_EQ(go->tweens[0].ease, Ease::OutBack);
  auto* list = popup->FindAs<ScrollView>("list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->axis, ScrollView::Axis::Horizontal);
  EXPECT_EQ(list->content().lines, 2);
  EXPECT_EQ(list->content().children().size(), 2u) << "a list's children are its cells";
  // This also covers the list's width of -40, which is accepted because its anchors stretch from 0
  // to 1 across; the same kind of value on an unstretched button is reported in the next test.
  EXPECT_FALSE(capture.Contains("ui:")) << capture.Text();
  EXPECT_EQ(f.Take("ask"), nullptr) << "a tree is handed over once";
}

TEST(LayoutLoader, BadEntriesAreLoggedAndSkippedOrDefaulted) {
  // Each entry holds a different kind of mistake, and the last child is sound, to show that
  // reading goes on to the end.
  const json j = json::parse(R"({
    "screen": {"type": "screen", "children": [
      {"type": "sparkle", "name": "unknown", "children": [{"type": "label", "name": "lost"}]},
      "not an object",
      {"type": "label", "name": "tiny", "text": "small print", "textSize": 9},
      {"type": "label", "name": "typed", "text": 42, "bold": "yes", "size": [10], "anchor": "middle-ish", "align": "justify"},
      {"type": "button", "name": "huge", "pos": [1e30, 0], "size": [-80, 60], "kind": "loud",
       "tweens": [{"from": 0}, {"property": "alpha", "duration": -1}, 3]},
      {"type": "scroll", "grid": {"lines": 0}, "children": 7},
      {"type": "label", "name": "kept", "text": "still here"}
    ]},
    "broken": [1, 2],
    "alsoBroken": {"no": "type"}
  })");
  log::Capture capture;
  LayoutFile f = LayoutFile::FromJson(j, "bad.json");
  EXPECT_TRUE(f.Has("screen"));
  // A top-level entry that is no object, or has no type, is left out without spoiling the rest of
  // the file.
  EXPECT_FALSE(f.Has("broken"));
  EXPECT_FALSE(f.Has("alsoBroken"));
  auto w = f.Take("screen");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Find("unknown"), nullptr);
  EXPECT_EQ(w->Find("lost"), nullptr) << "skipped with its children";
  ASSERT_NE(w->FindAs<Label>("kept"), nullptr) << "the entries after a bad one are still read";
  // The 9 asked for is raised to the theme's minimum rather than dropped for the default size.
  EXPECT_FLOAT_EQ(w->FindAs<Label>("tiny")->size, CurrentTheme().minTextSize);
  Label* typed = w->FindAs<Label>("typed");
  ASSERT_NE(typed, nullptr);
  // A number is not turned into text: 42 leaves the label empty.
  EXPECT_EQ(typed->text, "");
  EXPECT_FALSE(typed->bold);
  EXPECT_EQ(typed->h, Align::Center);
  Button* huge = w->FindAs<Button>("huge");
  ASSERT_NE(huge, nullptr);
  // One number out of range rejects the whole position, whereas in the size only the width of -80
  // becomes 0 and the height of 60 is kept.
  EXPECT_EQ(huge->layout.pos, Vec2(0, 0));
  EXPECT_EQ(huge->layout.size, Vec2(0, 60));
  EXPECT_EQ(huge->kind, ButtonKind::Secondary);
  // Of the three, the first lacks a property and the last is a bare number. The middle one stays,
  // with its duration of -1 turned into 0.
  ASSERT_EQ(huge->tweens.size(), 1u) << "only the tween with a property";
  EXPECT_FLOAT_EQ(huge->tweens[0].duration, 0);
  // Messages locate an entry by its name where it has one, as in screen/unknown, and otherwise by
  // its index counted from 0, so the bare string in second place is children[1].
  for (const char* part : {"bad.json: screen/unknown", "sparkle", "screen.children[1]", "too small", "\"text\" is 42",
                           "\"bold\"", "\"anchor\"", "\"align\"", "\"pos\"", "a width of -80", "\"kind\"",
                           "needs a \"property\"", "negative duration", "at least one line", "\"children\"",
                           "broken: a widget must be an object", "unknown widget type \"\""}) {
    EXPECT_TRUE(capture.Contains(part)) << part << "\n" << capture.Text();
  }
}

TEST(LayoutLoader, AMissingFileOrNameGivesNothingAndSaysSo) {
  log::Capture capture;
  // Loading a file that is not there still returns a usable, empty LayoutFile; asking it for a
  // name gives null and logs that name.
  LayoutFile f = LayoutFile::Load("ui/no_such_layout");
  EXPECT_EQ(f.size(), 0u);
  EXPECT_EQ(f.Take("anything"), nullptr);
  EXPECT_TRUE(capture.Contains("no_such_layout")) << capture.Text();
  EXPECT_TRUE(capture.Contains("there is no layout \"anything\"")) << capture.Text();
}

}  // namespace
}  // namespace rb::gui
