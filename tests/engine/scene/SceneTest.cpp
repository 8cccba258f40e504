/*
 * Drives a World by hand, one Step at a time, and checks the order and timing of what its objects
 * go through: component hooks, template creation, delayed destruction, reparenting, singletons and
 * scene switches. Recorder components append "tag:hook" lines to the fixture's log through a
 * global pointer, and tests compare that log with the expected sequence. Destruction is only seen
 * after a further Step, so the tests step, often by zero seconds, before they check that something
 * is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"

using namespace rb;

namespace {

// Set only while a test body runs; when null, Note drops the entry.
std::vector<std::string>* gLog = nullptr;

struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t = "") : tag(std::move(t)) {}
  void Note(const char* what) {
    if (gLog) gLog->push_back(tag + ":" + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnPhysicsStep() override { Note("step"); }
  void OnFrame() override { Note("frame"); }
  void OnAfterFrame() override { Note("after"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroyed() override { Note("destroyed"); }
};

// Finds a sibling that is added after it in the same template.
struct Seeker : Component {
  bool foundLater = false;
  void OnCreate() override { foundLater = GetComponentInChildren<Recorder>() != nullptr; }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  // Runs before the fixture's members are destroyed, so hooks fired while the world is torn down
  // don't write to the log.
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
  World world;
};

}  // namespace

TEST_F(SceneTest, HooksRunInFrameOrder) {
  GameObject& go = world.CreateObject("a");
  go.AddComponent<Recorder>("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
  log.clear();
  world.Step(1.0f / 60.0f);  // exactly one physics step is due
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:step", "a:frame", "a:after"}));
  log.clear();
  // Toggling activity logs only disable and enable: create and start don't run again.
  go.SetActive(false);
  go.SetActive(true);
  world.Destroy(&go);
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:enable"}));  // destruction waits
  world.Step(0);
  // Only the last two entries are checked, so other hooks may log earlier in this same step.
  EXPECT_EQ(log.back(), "a:destroyed");
  EXPECT_EQ(log[log.size() - 2], "a:disable");
}

TEST_F(SceneTest, TemplateCreatesAfterTheWholeTreeExists) {
  Template t{"thing", [](World& w) -> GameObject& {
               GameObject& root = w.CreateObject("root");
               // The child doesn't exist yet here, so foundLater can only be true if Seeker's
               // OnCreate is held back until the builder has returned.
               root.AddComponent<Seeker>();
               GameObject& child = w.CreateObject("child", &root.transform());
               child.AddComponent<Recorder>("child");
               return root;
             }};
  GameObject& root = world.Instantiate(t, {1, 2, 3});
  EXPECT_TRUE(root.GetComponent<Seeker>()->foundLater);
  EXPECT_EQ(root.transform().position(), Vec3(1, 2, 3));
  // The child was never moved, so it sits exactly where the root was placed.
  EXPECT_EQ(root.transform().Find("child")->position(), Vec3(1, 2, 3));
  GameObject& second = world.Instantiate(t);
  EXPECT_NE(&second, &root);  // a fresh tree every time
}

TEST_F(SceneTest, InactiveObjectsWaitForCreationAndRefsNoticeDestruction) {
  GameObject& go = world.CreateObject("sleepy");
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>("s");
  EXPECT_TRUE(log.empty());
  go.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"s:create", "s:enable"}));
  Ref<Recorder> ref(r);
  Ref<GameObject> goRef(go);
  world.Destroy(&go, 0.5f);
  for (int i = 0; i < 20; ++i) world.Step(1.0f / 60.0f);
  EXPECT_TRUE(ref);  // 0.33 s: still there
  // 40 steps in all make about 0.67 s, past the 0.5 s delay.
  for (int i = 0; i < 20; ++i) world.Step(1.0f / 60.0f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
}

TEST_F(SceneTest, ParentingKeepsWorldPlacement) {
  GameObject& parent = world.CreateObject("p");
  parent.transform().SetPosition({0, 10, 0});
  parent.transform().SetRotation(Quat::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = world.CreateObject("c");
  child.transform().SetPosition({0, 11, 1});
  // With true the child keeps its world placement: its offset from the parent stays (0, 1, 1), and
  // its local scale must become 0.5 to cancel the parent's 2.
  child.transform().SetParent(&parent.transform(), true);
  EXPECT_NEAR((child.transform().position() - Vec3(0, 11, 1)).Length(), 0, 1e-5);
  parent.transform().SetPosition({0, 0, 0});
  // The parent dropped by 10, so the child goes from y = 11 to 1.
  EXPECT_NEAR(child.transform().position().y, 1, 1e-5);
  EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-5);
}

namespace {
struct Controller : Singleton<Controller> {
  int loads = 0;
  void LoadOnceTime() override { ++loads; }
};
}  // namespace

TEST_F(SceneTest, SecondSingletonRemovesItself) {
  GameObject& a = world.CreateObject("first");
  auto& first = a.AddComponent<Controller>();
  GameObject& b = world.CreateObject("second");
  b.AddComponent<Controller>();
  EXPECT_EQ(Controller::gInstance(), &first);
  Ref<GameObject> bRef(b);
  // Carries out the second object's removal; the instance was already the first one before this
  // step.
  world.Step(0);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(first.loads, 1);
  // After the next step `first` dangles, so its loads are checked before this.
  world.Destroy(&a);
  world.Step(0);
  EXPECT_EQ(Controller::gInstance(), nullptr);  // reads empty once its object is gone
}

TEST_F(SceneTest, ScenesSwitchAndPersistentObjectsSurvive) {
  int builtB = 0;
  world.scenes().Register("A", [](World& w) { w.CreateObject("inA"); });
  world.scenes().Register("B", [&](World& w) { w.CreateObject("inB"); ++builtB; });
  EXPECT_EQ(world.scenes().BuildIndexOf("B"), 1);
  ASSERT_TRUE(world.scenes().LoadScene("A"));
  world.Step(0);
  GameObject& keeper = world.CreateObject("keeper");
  keeper.DontDestroyOnLoad();
  // Index 1 is B, since indices follow the order of registration from 0.
  auto op = world.scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) world.Step(0.016f);
  // Progress stops at 0.9 while activation is held back, and scene A stays in place however many
  // steps pass.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(world.Find("inA"), nullptr);
  op->allowSceneActivation = true;
  world.Step(0.016f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(world.Find("inA"), nullptr);
  EXPECT_NE(world.Find("inB"), nullptr);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_EQ(builtB, 1);
  // A name that was never registered is refused with false.
  EXPECT_FALSE(world.scenes().LoadScene("Nowhere"));
}
