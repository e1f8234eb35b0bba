/*
 * Exercises controller navigation of menu pages through simulated axes and buttons. Showing a page
 * hands its navGroup to the navigator, which makes it current, records it in history and selects
 * an item through the EventSystem; later frames turn axis pushes into moves and button taps into
 * clicks. The fixture puts the navigator beside the flow manager, settings, event system and sound
 * source, and the tests read the outcome from the selection, the click list, the history and the
 * number of sounds. The group's kind decides how far going back unwinds the history.
 */
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "support/game_fixture.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/plain_panel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

class MenuNavigatorTest : public GameFixture {
 protected:
  MenuNavigatorTest() {
    GameObject* root = Create("Menu");
    root->AddComponent<GameFlowManager>();
    // Without a connected controller the navigator takes no group, so the fixture reports one from
    // the start.
    root->AddComponent<DeviceSettings>()->SetControllerConnected(true);
    events = root->AddComponent<EventSystem>();
    sound = root->AddComponent<AudioSource>();
    sound->setClip(AudioClip::Create("tick", 4, 1, 8, false));
    sound->setPlayOnAwake(false);
    navigator = root->AddComponent<MenuNavigator>();
    navigator->moveSound = sound;
    input().SetJoystickNames({"pad"});
  }

  // A sub-panel with n buttons of a group kind; its buttons count their clicks in `clicks`.
  PanelBase* Page(const std::string& name, int kind, int n, bool withBack = false) {
    GameObject* go = Create(name);
    auto* page = go->AddComponent<PlainPanel>();
    page->navGroup.kind = kind;
    for (int i = 0; i < n; ++i) {
      GameObject* item = Create(name + std::to_string(i));
      item->transform()->SetParent(go->transform());
      auto* button = item->AddComponent<Button>();
      subs.push_back(button->onClick().AddListener([this, item] { clicks.push_back(item->name()); }));
      page->navGroup.items.emplace_back(item);
    }
    // The last item doubles as the back button, so a page with one needs n to be at least 1; for
    // Sub with its two items the recorded click is Sub1.
    if (withBack) page->navGroup.backButton = page->navGroup.items.back()->GetComponent<Button>();
    return page;
  }
  std::string Selected() const {
    GameObject* go = events->currentSelectedGameObject();
    return go ? go->name() : std::string();
  }
  // One push of the vertical axis to the value and back inside the dead zone.
  void Push(float value) {
    // The axis is held for two frames so that a repeat within one push would show; the frame at
    // zero then arms the next push.
    input().SetAxis(ui_config::kMenuVerticalAxis, value);
    RunFrames(2);
    input().SetAxis(ui_config::kMenuVerticalAxis, 0.0f);
    RunFrames(1);
  }
  void Tap(const char* button) {
    input().SetButton(button, true);
    RunFrames(1);
    input().SetButton(button, false);
    RunFrames(1);
  }
  size_t Sounds() const { return sound->history().size(); }

  EventSystem* events = nullptr;
  AudioSource* sound = nullptr;
  MenuNavigator* navigator = nullptr;
  std::vector<std::string> clicks;
  std::vector<EventSubscription> subs;
};

TEST_F(MenuNavigatorTest, TheStickWrapsThroughTheGroupOneMovePerPushAndTheFirstSelectionIsSilent) {
  Page("P", NavigationGroup::kHistoryPage, 3)->SetVisible(true);
  RunFrames(1);
  EXPECT_EQ(Selected(), "P0");
  EXPECT_EQ(Sounds(), 0u);
  Push(-1.0f);  // down: the next item, however long the stick is held
  EXPECT_EQ(Selected(), "P1");
  Push(-1.0f);
  Push(-1.0f);
  EXPECT_EQ(Selected(), "P0") << "down from the last item wraps to the first";
  Push(1.0f);
  EXPECT_EQ(Selected(), "P2") << "up from the first wraps to the last";
  // Four pushes moved the selection from P0 to P1, P2, P0 and P2, with one sound for each move;
  // the first selection made none.
  EXPECT_EQ(Sounds(), 4u);
  // Inside the dead zone nothing moves.
  input().SetAxis(ui_config::kMenuVerticalAxis, -0.4f);
  RunFrames(3);
  EXPECT_EQ(Selected(), "P2");
}

TEST_F(MenuNavigatorTest, UnusableItemsArePassedOverAndSubmitPressesTheSelectedButton) {
  PanelBase* page = Page("P", NavigationGroup::kHistoryPage, 3);
  // The items are made unusable before the page is shown, so the first selection itself has to
  // skip: index 0 is inactive and 1 not interactable, leaving 2.
  page->navGroup.items[1]->GetComponent<Button>()->setInteractable(false);
  page->navGroup.items[0]->SetActive(false);
  page->SetVisible(true);
  RunFrames(1);
  EXPECT_EQ(Selected(), "P2") << "from an unusable first item the search goes on";
  Push(1.0f);
  EXPECT_EQ(Selected(), "P2") << "both other items are unusable";
  Tap(ui_config::kMenuSubmitButton);
  EXPECT_EQ(clicks, std::vector<std::string>{"P2"});
}

TEST_F(MenuNavigatorTest, AnOrdinaryPageRemembersItsOwnIndex) {
  PanelBase* a = Page("A", NavigationGroup::kPage, 3);
  PanelBase* b = Page("B", NavigationGroup::kPage, 2);
  a->SetVisible(true);
  RunFrames(1);
  Push(1.0f);
  EXPECT_EQ(Selected(), "A2");
  // A's index 2 would lie outside B's two items. B starts at its own 0, and A gets its 2 back when
  // shown again.
  b->SetVisible(true);  // a shorter page never starts at another page's index
  EXPECT_EQ(Selected(), "B0");
  a->SetVisible(true);
  EXPECT_EQ(Selected(), "A2");
}

TEST_F(MenuNavigatorTest, BackPressesTheGroupsBackButtonAndPassesOverTransientPages) {
  PanelBase* home = Page("Home", NavigationGroup::kPage, 2);
  PanelBase* transient = Page("Pass", NavigationGroup::kTransientPage, 1, true);
  PanelBase* sub = Page("Sub", NavigationGroup::kHistoryPage, 2, true);
  home->SetVisible(true);
  transient->SetVisible(true);
  sub->SetVisible(true);
  ASSERT_EQ(navigator->history.size(), 3u);
  RunFrames(1);
  // Back on Sub presses Sub1, then drops both Sub and the transient page beneath it: history goes
  // from three entries to one, and Home is current.
  Tap(ui_config::kMenuBackButton);
  EXPECT_EQ(clicks, std::vector<std::string>{"Sub1"});
  ASSERT_EQ(navigator->history.size(), 1u);
  EXPECT_EQ(navigator->current.Owner(), home);

  // A single-step group pops only itself, even above a transient page.
  transient->SetVisible(true);
  PanelBase* single = Page("One", NavigationGroup::kSingleStepBack, 1, true);
  single->SetVisible(true);
  RunFrames(1);
  Tap(ui_config::kMenuBackButton);
  EXPECT_EQ(navigator->current.Owner(), transient);
  EXPECT_EQ(navigator->history.size(), 2u);
}

TEST_F(MenuNavigatorTest, AnEmptyGroupSelectsAndPressesNothing) {
  Page("Empty", NavigationGroup::kHistoryPage, 0)->SetVisible(true);
  RunFrames(1);
  // With no items there is no length to wrap by and nothing to press, so both directions and both
  // ways of pressing must leave index 0 and the empty selection untouched.
  Push(-1.0f);
  Push(1.0f);
  Tap(ui_config::kMenuSubmitButton);
  navigator->PressByDirection();
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Sounds(), 0u);
  EXPECT_EQ(navigator->selectedIndex, 0);
}

TEST_F(MenuNavigatorTest, WithoutAControllerAGroupIsNotTaken) {
  DeviceSettings::Instance()->SetControllerConnected(false);
  // No frame runs here: the controller is checked as the page is shown, so neither current nor
  // history takes the group.
  Page("P", NavigationGroup::kPage, 2)->SetVisible(true);
  EXPECT_TRUE(navigator->current.items.empty());
  EXPECT_TRUE(navigator->history.empty());
  EXPECT_EQ(Selected(), "");
}

TEST_F(MenuNavigatorTest, PressByDirectionPressesTheRowsButtonsAndNeedsThreeOfThem) {
  Page("Two", NavigationGroup::kRow, 2)->SetVisible(true);
  input().SetAxis(ui_config::kMenuHorizontalAxis, 1.0f);
  navigator->PressByDirection();
  EXPECT_TRUE(clicks.empty()) << "a row of two items is left alone";

  Page("Row", NavigationGroup::kRow, 3)->SetVisible(true);
  navigator->setEnabled(false);  // the row's own presses only, not the navigator's frame
  auto press = [&](float horizontal, bool submit) {
    // The axis may still hold the previous push, at first the 1.0 from the two-item check, so each
    // press begins by centring it.
    input().SetAxis(ui_config::kMenuHorizontalAxis, 0.0f);
    RunFrames(1);
    navigator->PressByDirection();  // re-arms inside the dead zone
    input().SetAxis(ui_config::kMenuHorizontalAxis, horizontal);
    input().SetButton(ui_config::kMenuSubmitButton, submit);
    RunFrames(1);
    navigator->PressByDirection();
    input().SetButton(ui_config::kMenuSubmitButton, false);
    RunFrames(1);
    navigator->PressByDirection();  // one press per push
  };
  // A positive push presses item 0, a negative one item 1 and submit item 2, which is why the row
  // needs three.
  press(0.8f, false);
  press(-0.8f, false);
  press(0.0f, true);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Row0", "Row1", "Row2"}));
}

}  // namespace
}  // namespace trackway::testing
