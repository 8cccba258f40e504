// The consent question and the configuration-override screen in the game scene's root, as
// a player or a developer meets them: asked once in a window and never headless, in front
// of the match's screens, needing an answer; the settings' ways to the privacy switch, the
// community pages and the override screen; values typed into the override screen kept as
// overrides, refused when they do not fit, and given back by Reset.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Popup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "match/MatchSceneFixture.h"
#include "services/AnalyticsConsent.h"
#include "services/AnalyticsManager.h"
#include "services/CommunityLinks.h"
#include "services/GameFacts.h"
#include "services/RemoteConfig.h"
#include "ui/ConfigOverrideScreen.h"
#include "ui/ConsentPopup.h"
#include "ui/DevTools.h"
#include "ui/PrivacyAndCommunity.h"
#include "ui/ScreenSets.h"
#include "ui/SettingsScreens.h"
#include "ui/SettingsUI.h"
#include "support/PlayerPresses.h"

using namespace rb;

namespace {

// Drives the consent question, the override screen and the settings' pop-ups with simulated taps
// and keys, then checks both the screens and the values left in the store. OpenAs chooses between
// a window and a headless run, opens the scene and waits for the entrance to finish. Each test
// then finds its widgets by name, and taps the centres of their rectangles. The fixture lends its
// own Input to the shared Services for the length of a test.
struct DevScreens : matchtest::MatchScene, testinput::PlayerPresses<DevScreens> {
  Input input;
  void SetUp() override {
    MatchScene::SetUp();
    Services::Get().input = &input;
  }
  void TearDown() override {
    // Services outlives the fixture, so it must not keep a pointer to this member. The headless
    // flag goes back as well, since OpenAs(true) clears it.
    Services::Get().input = nullptr;
    Services::Get().headless = true;
    MatchScene::TearDown();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Input moves on before every single frame, so a press counts as new in one frame and not in
      // all n of them.
      input.BeginFrame();
      Frames(1);
    }
  }
  // Reaches the root through the consent view, so a scene has to be open first.
  gui::Root& Root() { return world->FindObjectOfType<ConsentView>()->host()->root(); }
  // A game scene as a window (or a headless run) starts it.
  void OpenAs(bool window) {
    // The flag has to be set before Open, because the scene decides while starting whether to ask.
    Services::Get().headless = !window;
    Open(1);
    Frame(30);  // the question's entrance
  }
  PersistentStore& store() { return PersistentStore::Current(); }
};

}  // namespace

TEST_F(DevScreens, AWindowAsksOnceInFrontOfEverythingAndTheQuestionNeedsAnAnswer) {
  OpenAs(false);
  EXPECT_FALSE(ConsentUI::gInstance()->IsShow) << "a headless run asks nothing";

  // The headless run stored no answer, so the question is still due.
  OpenAs(true);
  ConsentUI* asked = ConsentUI::gInstance();
  ASSERT_TRUE(asked->IsShow);
  gui::Popup& popup = world->FindObjectOfType<ConsentView>()->popup();
  Match().Play();  // the weapon choice opens under it
  Frame(30);
  ASSERT_TRUE(ChooseWeaponPregameUI::gInstance()->IsShow);
  // The last child of the top layer is the one in front. The weapon choice opened later and still
  // must not take that place.
  EXPECT_EQ(Root().top().children().back().get(), &popup) << "the question stays in front";
  EXPECT_EQ(Root().focused(), popup.Find("allow"));
  Tap({8, 8});  // beside the card
  EXPECT_TRUE(asked->IsShow) << "it needs an answer";
  Key(Key::Escape);
  EXPECT_FALSE(asked->IsShow);
  EXPECT_EQ(consent::Stored(), consent::Answer::Refused) << "Back is No thanks";
  EXPECT_TRUE(ChooseWeaponPregameUI::gInstance()->IsShow) << "the match's screen is untouched";

  OpenAs(true);
  EXPECT_FALSE(ConsentUI::gInstance()->IsShow) << "answered once, never asked again";

  // Without the key the question counts as unanswered again.
  store().DeleteKey(consent::kKey);
  OpenAs(true);
  // Found again because the scene was reopened; `popup` belongs to the earlier one.
  gui::Popup& again = world->FindObjectOfType<ConsentView>()->popup();
  Tap(again.Find("allow")->rect().Center());
  EXPECT_FALSE(ConsentUI::gInstance()->IsShow);
  // The default of -1 tells a missing answer from a stored refusal, which is 0.
  EXPECT_EQ(store().GetInt(consent::kKey, -1), 1);
  EXPECT_TRUE(consent::IsAllowed());
  consent::Toggle();  // the settings' switch
  EXPECT_EQ(store().GetInt(consent::kKey, -1), 0);
}

TEST_F(DevScreens, TheOverrideScreenKeepsATypedValueRefusesAWrongOneAndResetsIt) {
  // Run headless so that no consent question lies over the screen under test.
  OpenAs(false);
  world->CreateObject("Remote Config").AddComponent<RemoteConfig>();
  ASSERT_TRUE(screens::OpenConfigOverrides());
  ConfigOverrideUI* screen = ConfigOverrideUI::gInstance();
  Frame(30);
  gui::Popup& popup = world->FindObjectOfType<ConfigOverrideView>()->popup();
  ASSERT_TRUE(popup.AcceptsInput());
  gui::Widget* row = popup.Find("countShowAOA");
  ASSERT_NE(row, nullptr);
  auto* field = row->FindAs<gui::TextField>("value");
  auto* source = row->FindAs<gui::Label>("source");
  auto* reset = row->FindAs<gui::Button>("reset");
  ASSERT_TRUE(field && source && reset);
  EXPECT_EQ(source->text, "default");
  EXPECT_FALSE(reset->enabled) << "nothing to reset";

  struct Case {
    const char* typed;
    bool kept;
  };
  // The refused value goes first, while no override exists, so a missing key proves that nothing
  // was kept. The accepted 4 then stays for the reset below.
  for (const Case& c : {Case{"two", false}, Case{"4", true}}) {
    Tap(field->rect().Center());
    ASSERT_TRUE(field->editing());
    // Eight presses empty the field of up to eight characters, including a refused "two" if it is
    // still there.
    for (int i = 0; i < 8; ++i) Key(Key::Backspace);
    input.InjectText(c.typed);
    Key(Key::Enter);
    EXPECT_EQ(store().HasKey("ConfigOverride_countShowAOA"), c.kept) << c.typed;
    EXPECT_NE(screen->message.find(c.kept ? "overridden" : "not a valid integer"), std::string::npos) << screen->message;
    EXPECT_TRUE(screen->IsShow) << "Backspace and Enter were the field's";
  }
  EXPECT_EQ(source->text, "stored");
  EXPECT_EQ(field->text, "4");
  EXPECT_EQ(RemoteConfig::gInstance()->GetValue("countShowAOA").text, "4");

  auto* toggle = popup.Find("allowShowAOA")->FindAs<gui::Toggle>("value");
  Tap(toggle->rect().Center());
  // One tap stores "true", so the switch stood at off before it.
  EXPECT_EQ(store().GetString("ConfigOverride_allowShowAOA"), "true");

  // Twenty frames are a third of a second, longer than the fifth of a second for which a button
  // ignores a second click.
  Frame(20);  // past the click guard
  ASSERT_TRUE(reset->enabled);
  Tap(reset->rect().Center());
  EXPECT_FALSE(store().HasKey("ConfigOverride_countShowAOA"));
  EXPECT_EQ(source->text, "default");
  Frame(20);
  // The row's own reset left the other override alone, so there is still one for this button to
  // remove.
  Tap(popup.Find("resetall")->rect().Center());
  EXPECT_FALSE(store().HasKey("ConfigOverride_allowShowAOA"));
  Frame(20);
  Key(Key::Escape);
  EXPECT_FALSE(screen->IsShow);
}

TEST_F(DevScreens, TheSettingsLeadToThePrivacySwitchTheCommunityPagesAndWithDevTheOverrides) {
  OpenAs(false);
  std::vector<std::string> opened;
  // Records the addresses instead of opening them, so each button can be checked against its link.
  GameFacts::Get().openUrl = [&](const std::string& url) { opened.push_back(url); };
  ASSERT_TRUE(screens::OpenScreen("settings"));
  Frame(30);
  gui::Popup& settings = world->FindObjectOfType<SettingsScreensView>()->settings();
  gui::Widget* developer = settings.Find("developer");
  ASSERT_NE(developer, nullptr);
  EXPECT_FALSE(developer->visible) << "a player's settings have no developer entry";

  // Privacy: the switch is the stored answer, the delete takes what waits to be sent.
  consent::Give(true);
  // Puts one waiting event in the queue, so that the delete button has something to remove.
  store().SetString(AnalyticsManager::kQueueKey, "[{\"name\":\"level_start\"}]");
  Tap(settings.Find("privacy")->rect().Center());
  Frame(30);
  gui::Popup& privacy = world->FindObjectOfType<PrivacyAndCommunityView>()->privacy();
  ASSERT_TRUE(privacy.AcceptsInput());
  EXPECT_EQ(Root().top().children().back().get(), &privacy) << "over the settings";
  auto* toggle = privacy.FindAs<gui::Toggle>("consent");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->on());
  Tap(toggle->rect().Center());
  EXPECT_EQ(store().GetInt(consent::kKey, -1), 0);
  Frame(20);
  Tap(privacy.Find("delete")->rect().Center());
  EXPECT_FALSE(store().HasKey(AnalyticsManager::kQueueKey));
  Frame(20);
  // Back closes just the pop-up in front, which leaves the settings open for the community part.
  Key(Key::Escape);
  Frame(30);
  EXPECT_FALSE(PrivacyUI::gInstance()->IsShow);
  EXPECT_TRUE(SettingsUI::gInstance()->IsShow) << "Back leaves the settings where they were";

  // Community: every page of the list, by its own button.
  Tap(settings.Find("community")->rect().Center());
  Frame(30);
  gui::Popup& community = world->FindObjectOfType<PrivacyAndCommunityView>()->community();
  const std::vector<CommunityLink> links = CommunityLinks{}.List();
  for (const CommunityLink& l : links) {
    gui::Widget* b = community.Find(l.id);
    ASSERT_NE(b, nullptr) << l.id;
    Tap(b->rect().Center());
    Frame(40);  // a press a browser tab
    ASSERT_FALSE(opened.empty()) << l.id;
    EXPECT_EQ(opened.back(), l.url);
  }
  // Together with the check after each tap, equal counts show that every button opened its page
  // exactly once.
  EXPECT_EQ(opened.size(), links.size());
  Tap(community.Find("done")->rect().Center());
  Frame(30);
  EXPECT_FALSE(CommunityUI::gInstance()->IsShow);

  // --dev: the entry shows and opens the overrides.
  screens::SetDeveloperMode(true);
  // The entry's visibility follows the developer mode during a frame, not at the call itself.
  Frame(2);
  EXPECT_TRUE(developer->visible);
  Tap(developer->rect().Center());
  EXPECT_TRUE(ConfigOverrideUI::gInstance()->IsShow);
  // The mode is set outside the fixture, so it is switched off again for the tests that follow.
  screens::SetDeveloperMode(false);
  GameFacts::Get().Reset();
}
