// The menu pieces a player reaches by hand after the default boot's road: the extras page's achievements
// screen with a row per achievement and the lifetime statistics, and the settings page's two links and its
// special-level button, the controller's back on the music picker, the main page's notice, shown until it
// is closed once, the map item paid for with the coin payment display from the item's popup, the 3-D music
// player that keeps the turn it was spun to and that a controller works, the stage, whose visit sets the
// landmark flag, the map's back button, and the promoted entries of the shipped feed on the map's banner and
// the extras page's display.
#include <gtest/gtest.h>

#include <string>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/application.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "player_session.h"
#include "progress/achievement_manager.h"
#include "progress/player_progress.h"
#include "progress/promo_feed.h"
#include "shown_texts.h"
#include "storage/save_kit_settings.h"
#include "support/scene_fixture.h"
#include "track/visuals/collider_renderer_toggle.h"
#include "track/visuals/renderer_switches.h"
#include "ui/map/coin_payment_display.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/map_markers.h"
#include "ui/map/map_scroller.h"
#include "ui/map/price_tag.h"
#include "ui/map/promo_banner.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/achievements_screen.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/music_picker.h"
#include "ui/menu/panel_base.h"
#include "ui/text/menu_labels.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

class MenuExtrasRoadTest : public ::testing::Test {
 protected:
  // Plays the default boot's road to its end, back on the map.
  void SetUp() override {
    PlayerOptions options;
    options.dataDir = data.path();
    options.seconds = 120.0;
    session = std::make_unique<PlayerSession>(options);
    ASSERT_FALSE(session->Boot());
    while (session->Running()) session->Step();
    for (int i = 0; i < 60; ++i) session->Step();  // the map's page settles
    menu = MenuScreen::Instance();
    ASSERT_TRUE(menu);
  }
  void TearDown() override {
    if (session) session->Finish();
  }

  // Presses the shown button of the name, then lets the press play out.
  void Press(const char* name) {
    GameObject* go = GameObject::Find(name);
    ASSERT_TRUE(go && go->activeInHierarchy()) << "no shown " << name;
    go->GetComponent<Button>()->onClick().Invoke();
    Settle();
  }
  // A button of the main page, pressed from the map the road ended on (the page's buttons act from there).
  void PressOnMainPage(const char* name) {
    for (Button* button : menu->mainPage->GetComponentsInChildren<Button>(true))
      if (button->gameObject()->name() == name) {
        button->onClick().Invoke();
        Settle();
        return;
      }
    FAIL() << "no " << name << " on the main page";
  }
  void Settle() {
    for (int i = 0; i < 30; ++i) session->Step();
  }
  std::string TextOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text() : "-";
  }

  TempDir data;
  std::unique_ptr<PlayerSession> session;
  MenuScreen* menu = nullptr;
};

TEST_F(MenuExtrasRoadTest, TheExtrasPageOpensTheAchievementsScreenWithARowPerAchievementAndTheStatistics) {
  PressOnMainPage("ExtrasButton");
  EXPECT_EQ(menu->Mode(), MenuScreen::kModeThree);
  Press("AchievementsButton");
  auto* screen = Object::FindObjectOfType<AchievementsScreen>();
  ASSERT_TRUE(screen && screen->visible);
  EXPECT_TRUE(screen->content->activeInHierarchy());
  AchievementManager* achievements = AchievementManager::Instance();
  ASSERT_TRUE(achievements);
  ASSERT_EQ(screen->Rows.size(), achievements->Achievements.size());
  int unlocked = 0;
  for (const Achievement& a : achievements->Achievements) unlocked += a.Unlocked ? 1 : 0;
  EXPECT_EQ(TextOf("UnlockedCount"),
            "UNLOCKED " + std::to_string(unlocked) + "/" + std::to_string(screen->Rows.size()));
  // Every row reads its achievement's title, localised.
  for (const auto& row : screen->Rows) {
    ASSERT_TRUE(row && row->TitleText);
    EXPECT_FALSE(row->TitleText->text().empty());
    EXPECT_NE(row->TitleText->text().rfind("ACH_", 0), 0u) << row->TitleText->text();
  }
  PlayerProgress* progress = PlayerProgress::Instance();
  ASSERT_TRUE(progress);
  EXPECT_EQ(TextOf("ItemsValue"), std::to_string(progress->GetItemsCollected()));
  EXPECT_EQ(TextOf("CoinsEarnedValue"), std::to_string(progress->GetCoins() + progress->GetCoinsSpent()));
  EXPECT_EQ(TextOf("CrashesValue"), std::to_string(progress->GetCrashes()));
  EXPECT_GT(progress->GetItemsCollected(), 0) << "the road's two rides collected items";
  Press("AchievementsCloseButton");
  EXPECT_FALSE(screen->content->activeInHierarchy());
}

TEST_F(MenuExtrasRoadTest, TheSettingsPageOpensItsTwoLinksAndItsSpecialLevel) {
  PressOnMainPage("OptionsButton");
  EXPECT_EQ(menu->Mode(), MenuScreen::kModeOne);
  const size_t before = Application::openedURLs().size();
  Press("HelpLink");
  Press("PrivacyLink");
  ASSERT_EQ(Application::openedURLs().size(), before + 2);
  EXPECT_EQ(Application::openedURLs()[before], ui_config::kSettingFirstLink);
  EXPECT_EQ(Application::openedURLs()[before + 1], ui_config::kSettingSecondLink);
  Press("SpecialLevelButton");
  for (int i = 0; i < 10; ++i) Settle();
  GameFlowManager* flow = GameFlowManager::Instance();
  ASSERT_TRUE(flow);
  EXPECT_EQ(flow->CurrentLevelName, flow_config::kBuiltinLevelB);
}

TEST_F(MenuExtrasRoadTest, TheControllersBackLeavesTheMusicPickerForTheMainMenu) {
  GameFlowManager* flow = GameFlowManager::Instance();
  ASSERT_TRUE(flow);
  PressOnMainPage("MusicButton");
  for (int i = 0; i < 5; ++i) Settle();
  ASSERT_EQ(flow->CurrentPanel, MusicPickerScreen::kPanelId);
  auto input = std::dynamic_pointer_cast<ScriptedInput>(Input::source());
  ASSERT_TRUE(input);
  input->SetButton(ui_config::kMenuBackButton, true);
  session->Step();
  input->SetButton(ui_config::kMenuBackButton, false);
  for (int i = 0; i < 5; ++i) Settle();
  EXPECT_EQ(flow->CurrentPanel, GameFlowManager::kMainMenuPanel);
}

TEST_F(MenuExtrasRoadTest, TheMainPagesNoticeShowsUntilItIsClosedOnceAndStaysClosedOnTheNextBoot) {
  auto notice = [this] { return menu->mainPage->GetComponentInChildren<SavedFlagNotice>(true); };
  ASSERT_TRUE(notice());
  EXPECT_TRUE(notice()->gameObject()->activeSelf());
  PressOnMainPage("NoticeClose");
  EXPECT_FALSE(notice()->gameObject()->activeSelf());
  session->Finish();
  session.reset();
  SetUp();
  ASSERT_TRUE(notice());
  EXPECT_FALSE(notice()->gameObject()->activeSelf());
}

TEST_F(MenuExtrasRoadTest, TheMusicPlayerKeepsTheTurnItWasSpunToForTheNextBoot) {
  EXPECT_TRUE(Object::FindObjectOfType<SaveKitDefaults>()) << "the save kit's defaults live from boot";
  PressOnMainPage("ExtrasButton");
  GameObject* player = GameObject::Find("MusicPlayer");
  ASSERT_TRUE(player);
  player->transform()->setEulerAngles(Vector3(0, 70, 0));
  session->Finish();  // the quit saves it
  session.reset();
  SetUp();
  PressOnMainPage("ExtrasButton");
  player = GameObject::Find("MusicPlayer");
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->transform()->eulerAngles().y, 70.0f, 0.01f);
}

TEST_F(MenuExtrasRoadTest, AVisitToTheStageSetsTheLandmarkFlag) {
  PlayerProgress* progress = PlayerProgress::Instance();
  ASSERT_TRUE(progress);
  EXPECT_FALSE(progress->GetMarkerReached());
  PressOnMainPage("ExtrasButton");
  GameObject* stage = GameObject::Find("StageButton");
  ASSERT_TRUE(stage && stage->activeInHierarchy());
  stage->GetComponent<Button>()->onClick().Invoke();
  for (int i = 0; i < 10; ++i) Settle();
  EXPECT_TRUE(progress->GetMarkerReached());
}

// The controller walks the extras page down to the music player's stop button and submits it: the player
// stops the music as a tap on its stop part does, and its play button starts it again.
TEST_F(MenuExtrasRoadTest, AControllerWorksTheMusicPlayerFromTheExtrasPage) {
  PressOnMainPage("ExtrasButton");
  auto input = std::dynamic_pointer_cast<ScriptedInput>(Input::source());
  MenuNavigator* navigator = MenuNavigator::Instance();
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(input && navigator && audio);
  ASSERT_FALSE(audio->MusicOff);
  auto selected = [navigator] {
    const auto& items = navigator->current.items;
    const size_t i = static_cast<size_t>(navigator->selectedIndex);
    return i < items.size() && items[i] ? items[i]->name() : std::string();
  };
  auto tap = [&](const char* button) {
    input->SetButton(button, true);
    session->Step();
    input->SetButton(button, false);
    Settle();
  };
  for (int i = 0; i < 10 && selected() != "MusicStopButton"; ++i) {
    input->SetAxis(ui_config::kMenuVerticalAxis, -1.0f);
    session->Step();
    input->SetAxis(ui_config::kMenuVerticalAxis, 0.0f);
    session->Step();
  }
  ASSERT_EQ(selected(), "MusicStopButton");
  tap(ui_config::kMenuSubmitButton);
  EXPECT_TRUE(audio->MusicOff);
  input->SetAxis(ui_config::kMenuVerticalAxis, 1.0f);
  session->Step();
  input->SetAxis(ui_config::kMenuVerticalAxis, 0.0f);
  session->Step();
  ASSERT_EQ(selected(), "MusicPlayButton");
  tap(ui_config::kMenuSubmitButton);
  EXPECT_FALSE(audio->MusicOff);
}

// A tapped price tag opens the item's popup, whose pay button pays the coins into the item with the payment
// display until it unlocks.
TEST_F(MenuExtrasRoadTest, ThePopupsPayButtonPaysTheCoinsIntoTheSelectedMapItem) {
  LevelMapMenu* map = menu->currentMap.get();
  ASSERT_TRUE(map);
  UnlockableMapItem* heart = nullptr;
  for (const Ref<UnlockableMapItem>& item : map->Items())
    if (item && item->gameObject()->name() == "Heart") heart = item.get();
  ASSERT_TRUE(heart && !heart->unlocked && heart->PriceTagOf());
  PlayerProgress* progress = PlayerProgress::Instance();
  const int coins = progress->GetCoins();
  const int price = heart->price;
  ASSERT_GE(coins, price);
  map->SelectPriceTag(heart->PriceTagOf());
  Settle();
  Press("PayButton");
  auto* display = map->gameObject()->GetComponentInChildren<CoinPaymentDisplay>();
  ASSERT_TRUE(display);
  for (int i = 0; i < 5 && (display->IsBusy() || !heart->unlocked); ++i) Settle();
  EXPECT_TRUE(heart->unlocked);
  EXPECT_EQ(progress->GetCoins(), coins - price);
  EXPECT_FALSE(display->IsBusy());
}

// The map's back button leaves a map scrolled away from the start: the camera rides back to the main-menu
// view and the main page stays, where the scroll would otherwise reopen the map the next frame.
TEST_F(MenuExtrasRoadTest, TheMapsBackButtonLeavesAScrolledMapForTheMainPage) {
  LevelMapMenu* map = menu->currentMap.get();
  ASSERT_TRUE(map && map->scroller);
  ASSERT_EQ(menu->Mode(), MenuScreen::kLevelMapMode);
  ASSERT_GT(map->scroller->Position(), MapScroller::kBackThreshold);
  Press("MapBackButton");
  for (int i = 0; i < 5; ++i) Settle();
  EXPECT_EQ(menu->Mode(), MenuScreen::kMainMode);
  EXPECT_LE(map->scroller->Position(), MapScroller::kBackThreshold);
  EXPECT_TRUE(menu->mainPage->GetComponent<PanelBase>()->content->activeSelf());
}

// The map's banner shows an entry of the shipped feed 10 s into the map with no server behind it, the player
// prints it, and its tap opens the entry's link and marks it visited; the extras page's display then shows
// the other entry.
TEST_F(MenuExtrasRoadTest, TheMapsBannerShowsAShippedEntryAndTheExtrasPageTheOther) {
  auto* banner = Object::FindObjectOfType<PromoBanner>();
  PromoFeed* feed = PromoFeed::Instance();
  ASSERT_TRUE(banner && feed && feed->Ready);
  ASSERT_EQ(menu->Mode(), MenuScreen::kLevelMapMode);
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 12; ++i) Settle();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(banner->BannerImage->enabled() && banner->BannerObject->activeInHierarchy());
  ASSERT_TRUE(banner->Current && banner->Current->SecondImage);
  EXPECT_EQ(banner->BannerImage->texture(), banner->Current->SecondImage);
  const std::string shown = banner->Current->Id;
  const std::string link = banner->Current->Url;
  EXPECT_NE(printed.find("promo banner shows " + shown + " (" + link + ")"), std::string::npos) << printed;
  Press("PromoBannerButton");
  ASSERT_FALSE(Application::openedURLs().empty());
  EXPECT_EQ(Application::openedURLs().back(), link);
  EXPECT_TRUE(GameState::SaveExists(PromoFeed::VisitedKey(shown)));

  PressOnMainPage("ExtrasButton");
  ASSERT_TRUE(feed->Current);
  EXPECT_NE(feed->Current->Id, shown) << "a visited entry is not shown again";
  EXPECT_TRUE(GameObject::Find("PromoDisplayFrame")->activeInHierarchy());
}

// The controller opens the 3-D music player's track rack from the extras page, its track buttons show while
// the rack is open, and one of them takes its track out of the rack, as a tap on it does: the rack closes and
// that track plays next.
TEST_F(MenuExtrasRoadTest, AControllerPicksATrackFromTheMusicPlayersRack) {
  PressOnMainPage("ExtrasButton");
  auto input = std::dynamic_pointer_cast<ScriptedInput>(Input::source());
  MenuNavigator* navigator = MenuNavigator::Instance();
  AudioManager* audio = AudioManager::Instance();
  auto* player = Object::FindObjectOfType<MusicControl3D>();
  ASSERT_TRUE(input && navigator && audio && player && player->rackControls);
  EXPECT_FALSE(player->rackControls->activeInHierarchy());
  auto selected = [navigator] {
    const auto& items = navigator->current.items;
    const size_t i = static_cast<size_t>(navigator->selectedIndex);
    return i < items.size() && items[i] ? items[i]->name() : std::string();
  };
  auto walkTo = [&](const std::string& name) {
    for (int i = 0; i < 15 && selected() != name; ++i) {
      input->SetAxis(ui_config::kMenuVerticalAxis, -1.0f);
      session->Step();
      input->SetAxis(ui_config::kMenuVerticalAxis, 0.0f);
      session->Step();
    }
    return selected() == name;
  };
  auto submit = [&] {
    input->SetButton(ui_config::kMenuSubmitButton, true);
    session->Step();
    input->SetButton(ui_config::kMenuSubmitButton, false);
    Settle();
  };
  ASSERT_TRUE(walkTo("MusicRackButton"));
  submit();
  EXPECT_TRUE(player->rackOpen);
  EXPECT_TRUE(player->rackControls->activeInHierarchy());
  const int picked = (audio->TrackIndex() + 2) % 4;
  const std::string button = "MusicTrackButton" + std::to_string(picked + 1);
  ASSERT_TRUE(walkTo(button));
  submit();
  EXPECT_FALSE(player->rackOpen);
  EXPECT_FALSE(player->rackControls->activeInHierarchy());
  EXPECT_EQ(audio->TrackIndex(), picked);
  // The picked track is out of the rack, the others are back in it.
  for (ColliderRendererToggle* track : Object::FindObjectsOfType<ColliderRendererToggle>())
    EXPECT_EQ(track->GetComponent<Renderer>()->enabled(), track->TrackIndex != picked)
        << track->gameObject()->name();
}

// The close buttons of the banner and of the display hide them without opening or marking anything, and the
// player prints each hiding.
TEST_F(MenuExtrasRoadTest, TheBannersAndTheDisplaysCloseButtonsHideThemUnopened) {
  auto* banner = Object::FindObjectOfType<PromoBanner>();
  PromoFeed* feed = PromoFeed::Instance();
  ASSERT_TRUE(banner && feed);
  for (int i = 0; i < 12; ++i) Settle();
  ASSERT_TRUE(banner->Current && banner->BannerObject->activeInHierarchy());
  const size_t opened = Application::openedURLs().size();
  ::testing::internal::CaptureStdout();
  Press("PromoBannerClose");
  EXPECT_FALSE(banner->BannerObject->activeInHierarchy());
  PressOnMainPage("ExtrasButton");
  ASSERT_TRUE(GameObject::Find("PromoDisplayFrame"));
  Press("PromoDisplayClose");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(GameObject::Find("PromoDisplayFrame"), nullptr) << "the display's frame is hidden";
  EXPECT_EQ(Application::openedURLs().size(), opened);
  for (const PromoEntryPtr& entry : *feed->Entries)
    EXPECT_FALSE(GameState::SaveExists(PromoFeed::VisitedKey(entry->Id))) << entry->Id;
  EXPECT_NE(printed.find("promo banner hides"), std::string::npos) << printed;
  EXPECT_NE(printed.find("promo display hides"), std::string::npos) << printed;
}

// The map's key button flips the key between its two animator states, and the player prints the key's texts
// when it turns on.
TEST_F(MenuExtrasRoadTest, TheMapsKeyButtonTurnsTheKeyOnAndOff) {
  auto* key = Object::FindObjectOfType<AnimatorToggle>();
  ASSERT_TRUE(key && key->animator && key->gameObject()->activeInHierarchy());
  ASSERT_FALSE(key->on);
  ::testing::internal::CaptureStdout();
  Press("MapKeyButton");
  EXPECT_TRUE(key->on);
  EXPECT_TRUE(key->animator->GetCurrentAnimatorStateInfo(0).IsName(ui_config::map::kToggleOn));
  Press("MapKeyButton");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(key->on);
  EXPECT_TRUE(key->animator->GetCurrentAnimatorStateInfo(0).IsName(ui_config::map::kToggleOff));
  // The key's two rows, localised.
  const std::string rows = ShownTexts(key->gameObject(), " | ");
  EXPECT_EQ(rows, "PRICE TAG: TAP TO BUY | LEVEL: TAP TO PLAY");
  EXPECT_NE(printed.find("MapKey shows: " + rows), std::string::npos) << printed;
  EXPECT_NE(printed.find("MapKey hides"), std::string::npos) << printed;
}

// On the extras page any click flips the music player's hint: the first hides it, the next shows it again.
TEST_F(MenuExtrasRoadTest, AnyClickOnTheExtrasPageFlipsTheMusicHint) {
  PressOnMainPage("ExtrasButton");
  GameObject* hint = GameObject::Find("txt_music_hint");
  ASSERT_TRUE(hint);
  auto input = std::dynamic_pointer_cast<ScriptedInput>(Input::source());
  ASSERT_TRUE(input);
  auto click = [&] {
    input->SetMouseButton(0, true);
    session->Step();
    input->SetMouseButton(0, false);
    session->Step();
  };
  ::testing::internal::CaptureStdout();
  click();
  EXPECT_FALSE(hint->activeSelf());
  click();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_NE(printed.find("txt_music_hint hides"), std::string::npos) << printed;
  EXPECT_NE(printed.find("txt_music_hint shows: DRAG THE PLAYER TO SPIN IT"), std::string::npos) << printed;
}

// The settings page's volume lamp lights while the music volume bar stands above a half: the bar's change
// passes its value to the lamp's switch, and the player prints each colour the lamp turns.
TEST_F(MenuExtrasRoadTest, MovingTheMusicVolumeBarTurnsTheVolumeLampsColour) {
  PressOnMainPage("OptionsButton");
  GameObject* bar = GameObject::Find("MusicVolume");
  GameObject* lamp = GameObject::Find("VolumeLamp");
  ASSERT_TRUE(bar && lamp && lamp->activeInHierarchy());
  auto* volume = bar->GetComponent<Scrollbar>();
  auto* sw = lamp->GetComponent<ProximityColorSwitch>();
  ASSERT_TRUE(volume && sw && sw->Graphic);
  ASSERT_GT(volume->value(), 0.5f);
  EXPECT_EQ(sw->Graphic->color(), sw->NearColour) << "the saved volume lit the lamp when the page started";
  ::testing::internal::CaptureStdout();
  volume->setValue(0.4f);
  Settle();
  EXPECT_EQ(sw->Graphic->color(), sw->FarColour);
  EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), 0.4f);
  volume->setValue(0.6f);
  Settle();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(sw->Graphic->color(), sw->NearColour);
  EXPECT_NE(printed.find("VolumeLamp turns its far colour (0.35, 0.35, 0.35)"), std::string::npos) << printed;
  EXPECT_NE(printed.find("VolumeLamp turns its near colour (1.00, 0.55, 0.10)"), std::string::npos)
      << printed;
}

}  // namespace
}  // namespace trackway::testing
