// Tween groups and the screens that show and hide with them, and the toast queue's timing.
// Everything runs on the real clock: a game stopped at time scale 0 still animates.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Toast.h"

namespace rb::gui {
namespace {

// Gives each test a card with two tween groups and a child whose tween belongs to the first, so
// that groups can be checked across nested widgets.
class Tweens : public test::UiFixture {
 protected:
  void SetUp() override {
    card = &root.top().Add<Panel>("card");
    card->tweens.push_back(WidgetTween::Alpha(0, 1, 0.5f, 1, Ease::Linear));
    card->tweens.push_back(WidgetTween::Scale(0.5f, 1, 0.5f, 1, Ease::Linear));
    card->tweens.push_back(WidgetTween::Position({0, 0}, {0, 100}, 0.2f, 2, Ease::Linear));
    auto& child = card->Add<Panel>("child");
    // The group is given as 1.005, yet a manager for group 1 has to take this tween in, as the
    // duration of 0.8 s shows.
    WidgetTween late = WidgetTween::Alpha(0, 1, 0.5f, 1.005f, Ease::Linear);
    late.delay = 0.3f;
    child.tweens.push_back(late);
    // The local variable hides the member of the same name, hence this->.
    this->child = &child;
    Frame();
  }
  Panel* card;
  Panel* child;
};

TEST_F(Tweens, AGroupPlaysTogetherAndFinishesOnceAfterItsLongest) {
  world.time().SetTimeScale(0);  // paused game: screens still move
  TweenManager show(card, 1);
  // The child needs 0.3 s of delay and 0.5 s of tween, 0.8 s in all, which is longer than the
  // card's 0.5 s.
  EXPECT_FLOAT_EQ(show.Duration(), 0.8f) << "the child's delay and duration count; group 2 does not";
  int finished = 0;
  show.Play([&] { ++finished; });
  EXPECT_TRUE(show.animating());
  EXPECT_FLOAT_EQ(card->alpha, 0) << "from the beginning at once";
  EXPECT_FLOAT_EQ(child->alpha, 0);
  // Half of the card's 0.5 s: alpha is halfway from 0 to 1, and scale halfway from 0.5 to 1, which
  // is 0.75.
  Seconds(0.25f);
  EXPECT_NEAR(card->alpha, 0.5f, 0.05f);
  EXPECT_NEAR(card->scale, 0.75f, 0.05f);
  EXPECT_FLOAT_EQ(child->alpha, 0) << "still waiting out its delay";
  EXPECT_FLOAT_EQ(card->offset.y, 0) << "another group";
  // 0.7 s in, the card is done but the child is not, so the group as a whole must not finish yet.
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(card->alpha, 1);
  EXPECT_EQ(finished, 0);
  Seconds(0.15f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(show.animating());
  EXPECT_FLOAT_EQ(child->alpha, 1);
  Seconds(1);
  EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, StoppingAGroupJumpsToItsEndAndResettingToItsStartNeitherFinishes) {
  TweenManager show(card, 1);
  int finished = 0;
  show.Play([&] { ++finished; });
  Seconds(0.1f);
  // The child is still in its delay at 0.1 s and must jump to its end value too.
  show.StopPlay();
  EXPECT_FLOAT_EQ(card->alpha, 1);
  EXPECT_FLOAT_EQ(card->scale, 1);
  EXPECT_FLOAT_EQ(child->alpha, 1);
  EXPECT_FALSE(show.animating());
  Seconds(1);
  EXPECT_EQ(finished, 0);
  EXPECT_FLOAT_EQ(card->alpha, 1) << "the stopped tweens no longer run";

  show.Play([&] { ++finished; });
  Seconds(0.1f);
  // Resetting also stops the play: a second later no finish has been raised.
  show.ResetToBeginning();
  EXPECT_FLOAT_EQ(card->alpha, 0);
  EXPECT_FLOAT_EQ(card->scale, 0.5f);
  Seconds(1);
  EXPECT_EQ(finished, 0);

  // A second play replaces the first: only its finish is raised.
  int first = 0, second = 0;
  show.Play([&] { ++first; });
  // Halfway through the 0.8 s. The first play would have finished within the next second if the
  // second had not replaced it.
  Seconds(0.4f);
  show.Play([&] { ++second; });
  Seconds(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Tweens, AScreenIgnoresAShowWhileItIsComingInAndAHideWhileItIsLeaving) {
  auto& popup = root.top().Add<Popup>("ask", Vec2{400, 200});
  int shown = 0, hidden = 0;
  popup.onShown = [&] { ++shown; };
  popup.onHidden = [&] { ++hidden; };
  EXPECT_FALSE(popup.visible);
  popup.Show();
  Seconds(0.1f);
  // Taken in mid-animation; a Show that started over would put the scale back to its beginning.
  const float scale = popup.card().scale;
  popup.Show();  // during the show tween: ignored, the animation goes on from where it is
  EXPECT_FLOAT_EQ(popup.card().scale, scale);
  EXPECT_TRUE(popup.Animating());
  EXPECT_FALSE(popup.AcceptsInput());
  Seconds(0.3f);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(popup.AcceptsInput());
  EXPECT_FLOAT_EQ(popup.card().scale, 1);

  popup.Hide();
  EXPECT_TRUE(popup.visible) << "drawn until it has left";
  // The second call must not restart the leaving or raise onHidden twice, so hidden is 1 below.
  popup.Hide();
  Seconds(0.3f);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(popup.visible);

  // Shown again while leaving: it comes back whole, and the old hide never lands.
  popup.Show();
  Seconds(0.4f);
  popup.Hide();
  Seconds(0.05f);
  // A Show during the hide is not ignored, unlike one during the show. It cancels the hide, so
  // hidden keeps its count of 1 from the earlier round.
  popup.Show();
  Seconds(0.5f);
  EXPECT_TRUE(popup.visible);
  EXPECT_TRUE(popup.IsShown());
  EXPECT_FLOAT_EQ(popup.card().alpha, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(Tweens, SoundTasksPlayInOrderWithTheirWaits) {
  TweenManager show(card, 1);
  std::vector<std::pair<std::string, double>> heard;
  auto sound = [&](std::string name) {
    // name is captured by value because the returned function outlives this call; heard lives as
    // long as the test and is captured by reference.
    return [&heard, name, this] { heard.push_back({name, world.time().unscaledTime()}); };
  };
  // The number is the wait after a task: whoosh plays at 0, then 0.3 s and the 0.2 s delay pass,
  // and click plays at 0.5 s.
  show.soundTasks = {{SoundTask::Type::PlaySound, sound("whoosh"), 0.3f},
                     {SoundTask::Type::Delay, nullptr, 0.2f},
                     {SoundTask::Type::PlaySound, sound("click"), 0}};
  const double start = world.time().unscaledTime();
  show.Play();
  Seconds(1);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, "whoosh");
  EXPECT_NEAR(heard[0].second - start, 0, 1e-6);
  EXPECT_EQ(heard[1].first, "click");
  EXPECT_NEAR(heard[1].second - start, 0.5, 0.02);
}

TEST_F(Tweens, AWidgetRemovedMidTweenStopsItsTweens) {
  TweenManager show(card, 1);
  show.Play();
  Frame();
  // Detach hands over ownership and reset frees the card at once, while its tweens are still
  // running and the manager still exists.
  root.top().Detach(card).reset();
  Frame();
  EXPECT_EQ(root.tweens().Count(), 1u) << "only the manager's own timer is left";
  Seconds(1);  // nothing touches the freed widgets (a sanitizer run would see it)
  // The manager's timer covers the group's 0.8 s, so it has run out after this second.
  EXPECT_EQ(root.tweens().Count(), 0u);
}

class Toasts : public test::UiFixture {};

TEST_F(Toasts, ThreeQueuedStayOneOneAndThreeSeconds) {
  auto& q = root.top().Add<ToastQueue>();
  q.Push("Level Up\n[00FF00]5");
  q.Push("Unlock weapon\n[00FF00]Uzi");
  q.Push("[00FF00]Uzi\n[FFFFFF]Level 2");
  // Seconds each text is up, counted frame by frame.
  std::vector<std::pair<std::string, float>> seen;
  // 480 frames leave ample room for the 5 s of display and the moves in and out.
  for (int i = 0; i < 60 * 8; ++i) {
    Frame();
    if (const std::string* t = q.current(); t && q.toast().IsShown()) {
      // A new entry starts when the text changes. Two equal texts in a row would be merged, so the
      // three pushed above differ.
      if (seen.empty() || seen.back().first != *t) seen.push_back({*t, 0});
      seen.back().second += kDt;
    }
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, "Level Up\n[00FF00]5");
  EXPECT_NEAR(seen[0].second, 1, 0.05f);
  EXPECT_NEAR(seen[1].second, 1, 0.05f);
  // The last text has nothing waiting behind it and stays up for three seconds instead of one.
  EXPECT_NEAR(seen[2].second, 3, 0.05f);
  EXPECT_EQ(q.waiting(), 0u);
  EXPECT_FALSE(q.toast().visible);

  // A text pushed while canPush is false is kept rather than dropped: nothing shows for a second,
  // then it comes up in the first frame after the flag is set again.
  q.canPush = false;
  q.Push("held");
  Seconds(1);
  EXPECT_EQ(q.current(), nullptr);
  q.canPush = true;
  Frame();
  ASSERT_NE(q.current(), nullptr);
  EXPECT_EQ(*q.current(), "held");
}

}  // namespace
}  // namespace rb::gui
