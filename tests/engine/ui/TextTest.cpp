// Labels never spill out of their rectangle: too long a text shrinks to the smallest
// readable size, then wraps (when asked) or is cut with an ellipsis, never inside a colour
// code or a character.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Label.h"

namespace rb::gui {
namespace {

// Draws labels through a headless render device and checks the text and size they ended up with.
// Each test makes its labels, calls Draw, and then reads shownText, shownSize and the rectangle,
// which are results of that drawing. Width measures the shown text again with the same canvas, so
// the limits are checked against the device's own metrics.
class Text : public test::UiFixture {
 protected:
  void SetUp() override {
    RenderConfig cfg;
    cfg.headless = true;
    dev = RenderDevice::Create(cfg);
    ASSERT_TRUE(dev);
  }
  Label& Make(std::string text, Vec2 size) {
    auto& l = root.top().Add<Label>("", std::move(text));
    l.layout = Layout::Centered(size);
    l.size = 40;
    return l;
  }
  void Draw() {
    dev->BeginFrame(Color::Black());
    root.Draw(dev->GetCanvas(), nullptr);
    dev->EndFrame();
  }
  float Width(const Label& l) {
    TextStyle s;
    s.size = l.shownSize();
    s.bold = l.bold;
    return dev->GetCanvas().MeasureText(l.shownText(), s).x;
  }
  std::unique_ptr<RenderDevice> dev;
};

TEST_F(Text, ALongTextShrinksThenIsCutAndNeverSpills) {
  Label& fits = Make("Fight", {400, 60});
  Label& shrinks = Make("A rather long line", {300, 60});
  Label& cut = Make("[00FF00]A line far too long for so narrow a label, even at the smallest size", {300, 60});
  Draw();
  EXPECT_EQ(fits.shownText(), "Fight");
  EXPECT_FLOAT_EQ(fits.shownSize(), 40);
  EXPECT_LT(shrinks.shownSize(), 40);
  EXPECT_GE(shrinks.shownSize(), CurrentTheme().minTextSize);
  EXPECT_EQ(shrinks.shownText(), "A rather long line");
  EXPECT_FLOAT_EQ(cut.shownSize(), CurrentTheme().minTextSize) << "no smaller than readable";
  // The ellipsis is three bytes in UTF-8, so a last match at size - 3 means that the text ends
  // with it.
  EXPECT_EQ(cut.shownText().rfind("\xE2\x80\xA6"), cut.shownText().size() - 3) << cut.shownText();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(cut.shownText().rfind("[00FF00]", 0), 0u) << "the colour code stays whole";
  for (Label* l : {&fits, &shrinks, &cut}) EXPECT_LE(Width(*l), l->rect().w + 0.5f) << l->text;
}

TEST_F(Text, WrappingBreaksAtSpacesAndKeepsToTheRectangle) {
  Label& w = Make("Settings are kept in your profile and apply at once", {320, 200});
  w.size = 24;
  w.wrap = true;
  Label& tall = Make("one two three four five six seven eight nine ten eleven twelve thirteen", {200, 70});
  tall.size = 24;
  tall.wrap = true;
  Draw();
  // The source text has no line break, so one found here was put in by wrapping.
  EXPECT_NE(w.shownText().find('\n'), std::string::npos);
  EXPECT_EQ(w.shownText().find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_LE(Width(w), w.rect().w + 0.5f);
  // More lines than fit: the last one kept ends with an ellipsis.
  EXPECT_NE(tall.shownText().find("\xE2\x80\xA6"), std::string::npos) << tall.shownText();
  TextStyle s;
  s.size = tall.shownSize();
  EXPECT_LE(dev->GetCanvas().MeasureText(tall.shownText(), s).y, tall.rect().h + 0.5f);
}

TEST_F(Text, SizesFollowTheScreenAndLandOnCrispSizes) {
  Label& l = Make("Level 12", {400, 80});
  l.size = 28;
  for (float h : {720.0f, 768.0f, 1080.0f}) {
    // Only the device is resized; the label has to pick up the new height through Draw.
    dev->OnResize(static_cast<int>(h * 16 / 9), static_cast<int>(h));
    Draw();
    EXPECT_LE(l.shownSize(), 28 * h / 720 + 1e-3f);
    EXPECT_GE(l.shownSize(), 28 * h / 720 - 4);
    // A size that CrispTextSize leaves unchanged is already a crisp one. At 1080 high the 28
    // scales to 42, so the label may settle anywhere from 38 to 42 that passes this check.
    EXPECT_FLOAT_EQ(CrispTextSize(l.shownSize()), l.shownSize());
  }
}

}  // namespace
}  // namespace rb::gui
