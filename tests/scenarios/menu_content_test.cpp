// The shipped menu scene: on its own (its home scene, where the main menu opens at once) its pages, the two
// level maps it holds, the settings on the options page, the shop and the boards; beside the start scenes the
// screens it leads to (the music picker, the movie and the stage scene).
#include <gtest/gtest.h>

#include <optional>

#include "flow/audio/audio_manager.h"
#include "flow/device_settings.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "progress/goal_tracker.h"
#include "progress/player_progress.h"
#include "support/game_fixture.h"
#include "ui/map/level_map_menu.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/music_picker.h"
#include "ui/menu/panel_base.h"
#include "ui/menu/settings_panel.h"
#include "ui/menu/stage_sequence_scene.h"
#include "ui/menu/start_sequence.h"
#include "ui/shop/item_carousel.h"
#include "ui/shop/level_info_panel.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

class MenuContentTest : public GameFixture {
 protected:
  MenuScreen* Open() {
    LoadScene(ui_config::kMenuHomeScene);
    RunFrames(2);
    MenuScreen* menu = MenuScreen::Instance();
    EXPECT_TRUE(menu && menu->gameObject()->activeSelf());
    return menu;
  }
  // Presses and releases the primary button over the centre of the named control; false when it is not shown.
  bool TapButton(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const Vector2 at = rect->screenRect().center();
    TapAt(Vector3(at.x, at.y, 0.0f), 1);
    return true;
  }
  // Where the camera sees the named object on the screen; the pointer is put there.
  std::optional<Vector3> Aim(Camera* camera, const std::string& name) {
    GameObject* go = GameObject::Find(name);
    if (!go || !camera) return std::nullopt;
    const Vector3 at = camera->WorldToScreenPoint(go->transform()->position());
    input().SetMousePosition(Vector3(at.x, at.y, 0.0f));
    return Vector3(at.x, at.y, 0.0f);
  }
  // The primary button held over the named 3-D object for the frames, then released; false when it is not
  // shown.
  bool TapObject(Camera* camera, const std::string& name, int heldFrames = 1) {
    const std::optional<Vector3> at = Aim(camera, name);
    if (at) TapAt(*at, heldFrames);
    return at.has_value();
  }
  void TapAt(const Vector3& at, int heldFrames) {
    input().SetMousePosition(at);
    input().SetMouseButton(0, true);
    RunFrames(heldFrames);
    input().SetMouseButton(0, false);
    RunFrames(1);
  }
  static bool PageShown(const Ref<GameObject>& page) {
    PanelBase* panel = page ? page->GetComponent<PanelBase>() : nullptr;
    return panel && panel->visible && panel->content && panel->content->activeSelf();
  }
  static std::string Label(const char* name) {
    GameObject* go = GameObject::Find(name);
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text() : std::string("?");
  }
};

// The menu scene beside the start scenes (the flow manager, the screens and the music), the main menu shown.
class MenuRoadContentTest : public MenuContentTest {
 protected:
  MenuScreen* Boot() {
    LoadScene(flow_config::kSceneNames[0]);
    RunFrames(1);
    LoadScene(ui_config::kMenuHomeScene, LoadSceneMode::Additive);
    RunFrames(1);
    flow = GameFlowManager::Instance();
    EXPECT_TRUE(flow);
    if (!flow) return nullptr;
    flow->SwitchPanelNow(GameFlowManager::kMainMenuPanel, false);
    RunFrames(2);
    return MenuScreen::Instance();
  }
  bool Shows(int panel) {
    return RunUntil([&] { return flow->CurrentPanel == panel; }, 5.0f);
  }

  GameFlowManager* flow = nullptr;
};

TEST_F(MenuContentTest, TheMenuOpensOnItsMainPageWithTheFirstMapAndModeFourShowsTheMapPage) {
  MenuScreen* menu = Open();
  ASSERT_TRUE(menu && menu->firstMap && menu->secondMap);
  EXPECT_EQ(menu->Mode(), MenuScreen::kMainMode);
  EXPECT_EQ(menu->currentMap, menu->firstMap);
  EXPECT_FALSE(menu->secondMap->gameObject()->activeSelf());
  EXPECT_TRUE(PageShown(menu->mainPage));
  EXPECT_FALSE(PageShown(menu->mapPage));
  menu->SetMode(MenuScreen::kLevelMapMode);
  EXPECT_EQ(menu->Mode(), MenuScreen::kLevelMapMode);
  EXPECT_TRUE(PageShown(menu->mapPage));
  EXPECT_FALSE(PageShown(menu->mainPage));
  // The map page's back button (a tap on it) brings the main page back.
  ASSERT_TRUE(TapButton("MapBackButton"));
  EXPECT_EQ(menu->Mode(), MenuScreen::kMainMode);
  EXPECT_TRUE(PageShown(menu->mainPage));
  EXPECT_FALSE(PageShown(menu->mapPage));
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(MenuContentTest, TheOptionsPageIsTheSettingsPanelWhoseButtonsCycleTheSavedRows) {
  MenuScreen* menu = Open();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(TapButton("OptionsButton"));
  EXPECT_EQ(menu->Mode(), MenuScreen::kModeOne);
  ASSERT_TRUE(PageShown(menu->modeOnePage));
  auto label = [](const char* name) { return Label(name); };
  EXPECT_EQ(label("MusicValue"), "80%");
  EXPECT_EQ(label("EffectsValue"), "ON");
  EXPECT_EQ(label("LanguageValue"), "ENGLISH");
  EXPECT_EQ(label("CloudValue"), "OFF");
  ASSERT_TRUE(TapButton("EffectsButton"));
  ASSERT_TRUE(TapButton("LanguageButton"));
  EXPECT_EQ(label("EffectsValue"), "AUS");
  EXPECT_EQ(label("LanguageValue"), "DEUTSCH");
  EXPECT_EQ(GameState::Load<float>(SettingEntry::KeyOf(SettingEntry::kEffects)), 0.0f);
  EXPECT_EQ(GameState::Load<float>(SettingEntry::KeyOf(SettingEntry::kLanguageId)), 1.0f);
  ASSERT_TRUE(TapButton("BackButton"));
  EXPECT_EQ(menu->Mode(), MenuScreen::kMainMode);
  EXPECT_TRUE(PageShown(menu->mainPage));
}

TEST_F(MenuContentTest, TheShopPageSellsItemsAndObjectiveLevelsForCreditsAndRefusesAShortBalance) {
  MenuScreen* menu = Open();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(TapButton("ShopButton"));
  EXPECT_EQ(menu->Mode(), MenuScreen::kObjectiveMode);
  ASSERT_TRUE(PageShown(menu->objectivePage));
  ItemCarousel* carousel = ItemCarousel::Instance();
  LevelInfoPanel* info = Object::FindObjectOfType<LevelInfoPanel>();
  ASSERT_TRUE(carousel && info);
  EXPECT_EQ(Label("ShopCredits"), "0");
  EXPECT_TRUE(GameObject::Find("ShopSelected")) << "the free item is the selected one";
  ASSERT_TRUE(TapButton("ShopNext"));
  EXPECT_EQ(carousel->currentIndex, 1);
  EXPECT_EQ(Label("ShopPrice"), "300");
  ASSERT_TRUE(TapButton("ShopBuy"));  // no credits: refused, nothing charged or unlocked
  EXPECT_TRUE(carousel->entries[1].item.locked);
  EXPECT_EQ(carousel->selectedIndex, 0);
  PlayerProgress::Instance()->SetCredits(500);
  ASSERT_TRUE(TapButton("ShopBuy"));
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 200);
  EXPECT_FALSE(carousel->entries[1].item.locked);
  EXPECT_EQ(carousel->selectedIndex, 1);
  // The info panel beside it shows the objective level with its picture, locked at its price: 200 credits
  // buy it, and it is ready to play.
  EXPECT_EQ(Label("InfoName"), "demo_target");
  ASSERT_TRUE(info->levelImage->sprite());
  EXPECT_EQ(info->levelImage->sprite()->rect().width, 200.0f);
  EXPECT_TRUE(info->lockedObject->activeSelf());
  EXPECT_EQ(Label("InfoPrice"), "150");
  EXPECT_FALSE(GameObject::Find("InfoPlay"));
  // The shop's backdrop is one of its three, drawn when the page first opens, in one of two materials.
  int backdrops = 0;
  for (const char* name : {"Dunes", "Hills", "Harbour"})
    if (GameObject* backdrop = GameObject::Find(name)) {
      ++backdrops;
      Material* material = backdrop->GetComponent<MeshRenderer>()->sharedMaterial();
      EXPECT_TRUE(material && (material == Resources::Load<Material>("flow/craft") ||
                               material == Resources::Load<Material>("flow/craft_blink")));
    }
  EXPECT_EQ(backdrops, 1);
  ASSERT_TRUE(TapButton("InfoBuy"));
  EXPECT_EQ(PlayerProgress::Instance()->GetCredits(), 50);
  EXPECT_FALSE(info->lockedObject->activeSelf());
  EXPECT_FALSE(info->buyButton->interactable());
  EXPECT_TRUE(GameObject::Find("InfoPlay"));
  ASSERT_TRUE(TapButton("BackButton"));
  EXPECT_EQ(menu->Mode(), MenuScreen::kMainMode);
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(MenuContentTest, TheBoardsOpenFromTheMainPageAndTheMapsUnlockTheirNextBoard) {
  MenuScreen* menu = Open();
  ASSERT_TRUE(menu && menu->firstMap && menu->secondMap);
  auto* boards = GameObject::Find("MainMenu")->GetComponentInChildren<SecondaryItemCarousel>(true);
  ASSERT_TRUE(boards);
  EXPECT_EQ(menu->firstMap->itemCarousel.get(), boards);
  EXPECT_EQ(menu->secondMap->itemCarousel.get(), boards);
  ASSERT_TRUE(TapButton("BoardsButton"));
  ASSERT_TRUE(GoalTracker::Instance() && GoalTracker::Instance()->IsOpen);
  ASSERT_TRUE(TapButton("BoardsNext"));
  EXPECT_EQ(boards->currentIndex, 1);
  EXPECT_FALSE(boards->selectButton->interactable()) << "a locked board";
  RunSeconds(0.6f);  // past the panel's toggle guard
  ASSERT_TRUE(TapButton("BoardsCloseButton"));
  EXPECT_FALSE(GoalTracker::Instance()->IsOpen);
  menu->firstMap->itemCarousel->UnlockNext();  // what a kind-5 item bought on a map does
  RunSeconds(0.6f);
  ASSERT_TRUE(TapButton("BoardsButton"));  // the panel shows the board unlocked when it opens again
  ASSERT_TRUE(TapButton("BoardsSelect"));
  EXPECT_EQ(boards->selectedIndex, 1);
  Text* selectLabel = boards->selectButton->GetComponentInChildren<Text>();
  ASSERT_TRUE(selectLabel);
  EXPECT_EQ(selectLabel->text(), "SELECTED");
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(MenuContentTest, TheStageSceneOnItsOwnShowsItsBackdropAndItsSecondStageEndsWhenTheSpinnerIsSpunUp) {
  LoadScene("stage");
  RunFrames(2);
  auto* stage = Object::FindObjectOfType<StageSequenceScene>();
  ASSERT_TRUE(stage && stage->sceneObject);
  EXPECT_TRUE(stage->sceneObject->activeSelf()) << "booted on its own";
  auto camera = [&] { return stage->stages[static_cast<size_t>(stage->current)].camera.get(); };
  for (const char* lamp : {"Lamp1", "Lamp2", "Lamp3"}) ASSERT_TRUE(TapObject(camera(), lamp)) << lamp;
  ASSERT_TRUE(RunUntil([&] { return stage->current == 1; }, 3.0f));
  auto* spinner = Object::FindObjectOfType<MenuDragSpinner>();
  ASSERT_TRUE(spinner);
  // A press on the spinner does not end the stage (it is passed over); dragging across it spins it up.
  std::optional<Vector3> aimed = Aim(camera(), "Spinner");
  ASSERT_TRUE(aimed);
  Vector3 at = *aimed;
  input().SetMouseButton(0, true);
  RunFrames(1);
  EXPECT_TRUE(GameObject::Find("Gate")->GetComponent<Collider>()->enabled()) << "the stage goes on";
  for (int i = 0; i < 20 && spinner->progress < 1.0f; ++i) {
    at.x += 2.0f;
    input().SetMousePosition(at);
    RunFrames(1);
  }
  input().SetMouseButton(0, false);
  EXPECT_EQ(spinner->progress, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return stage->current == 0; }, 3.0f)) << "the last stage ended";
  EXPECT_FALSE(GameObject::Find("Gates"));
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(MenuRoadContentTest, TheShopsInfoPanelPlaysTheObjectiveLevelOfTheCatalogue) {
  MenuScreen* menu = Boot();
  ASSERT_TRUE(menu);
  LevelDatabase* levels = LevelDatabase::Instance();
  ASSERT_TRUE(levels);
  ASSERT_TRUE(TapButton("ShopButton"));
  ASSERT_TRUE(TapButton("InfoPlay"));
  EXPECT_TRUE(levels->IsLoading());
  ASSERT_TRUE(levels->CurrentLevel());
  EXPECT_EQ(levels->CurrentLevel()->Name, "demo_target");
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(MenuRoadContentTest, TheMusicKeepsPlayingBesideTheMapsAndTheMenuTrackPlaysAgainAfterALevel) {
  MenuScreen* menu = Boot();
  ASSERT_TRUE(menu && menu->currentMap);
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio && audio->Tracks.size() >= 2);
  AudioSource* menuMusic = audio->Tracks[0].Source.get();
  ASSERT_TRUE(menuMusic);
  // The shipped maps have no audio of their own, so the map on show leaves the music on.
  EXPECT_TRUE(menuMusic->isActiveAndEnabled());
  EXPECT_TRUE(menuMusic->isPlaying());
  audio->PlayTrack(1, false);  // a level's music
  RunSeconds(2.0f);
  audio->PlayTrack(0, false);  // back to the menu's
  RunSeconds(2.0f);
  EXPECT_TRUE(menuMusic->isPlaying());
  EXPECT_EQ(log().Count(LogType::Warning, "disabled audio source"), 0);
}

TEST_F(MenuRoadContentTest, TheMusicButtonOpensThePickerWhoseArrowsStepTheTitlesAndABackButtonReturns) {
  input().SetJoystickNames({"pad"});
  MenuScreen* menu = Boot();
  ASSERT_TRUE(menu && menu->gameObject()->activeSelf());
  RunSeconds(DeviceSettings::kControllerPollSeconds + 0.1f);  // the controller is seen
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio && audio->Tracks.size() >= 2);
  audio->UnlockTrack(1);
  ASSERT_TRUE(TapButton("MusicButton"));
  ASSERT_TRUE(Shows(GameFlowManager::kMusicPanel));
  EXPECT_EQ(Label("MusicTitle"), flow_config::TrackTitle(1, audio->Tracks[0].Title));
  // The picker's row is the navigator's group, so a controller reaches its buttons.
  MenuNavigator* navigator = MenuNavigator::Instance();
  ASSERT_TRUE(navigator);
  ASSERT_EQ(navigator->current.items.size(), 3u);
  EXPECT_EQ(navigator->current.items[0]->name(), "MusicPrevious");
  ASSERT_TRUE(TapButton("MusicNext"));
  EXPECT_EQ(Label("MusicTitle"), flow_config::TrackTitle(2, audio->Tracks[1].Title));
  RunSeconds(2.0f);  // the cross-fade to it ends
  EXPECT_EQ(audio->CurrentIndex, 1);
  ASSERT_TRUE(TapButton("MusicPrevious"));
  EXPECT_EQ(Label("MusicTitle"), flow_config::TrackTitle(1, audio->Tracks[0].Title));
  ASSERT_TRUE(TapButton("MusicBackButton"));
  ASSERT_TRUE(Shows(GameFlowManager::kMainMenuPanel));
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  EXPECT_TRUE(PageShown(menu->mainPage));
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(MenuRoadContentTest, TheExtrasPagesMusicPlayerStopsAndPlaysTheMusicAndItsRackPicksATrack) {
  MenuScreen* menu = Boot();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(TapButton("ExtrasButton"));
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio);
  Camera* camera =
      GameObject::Find("MusicCamera") ? GameObject::Find("MusicCamera")->GetComponent<Camera>() : nullptr;
  ASSERT_TRUE(camera);
  // A press on a part of the player: held for two frames (the first marks the press), then its action's time.
  auto press = [&](const char* part) {
    const bool shown = TapObject(camera, part, 2);
    RunSeconds(MusicControl3D::kActionSeconds + 0.1f);
    return shown;
  };
  ASSERT_TRUE(press("StopPart"));
  EXPECT_TRUE(audio->MusicOff);
  ASSERT_TRUE(press("PlayPart"));
  EXPECT_FALSE(audio->MusicOff);
  EXPECT_TRUE(audio->CurrentSource && audio->CurrentSource->isPlaying());
  ASSERT_TRUE(press("RackOpenPart"));
  ASSERT_TRUE(press("Track3"));
  EXPECT_EQ(audio->TrackIndex(), 2);
  EXPECT_FALSE(GameObject::Find("Track3")->GetComponent<Collider>()->enabled()) << "taken out of the rack";
  EXPECT_EQ(menu->Mode(), MenuScreen::kModeThree) << "no page button was under the player";
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(MenuRoadContentTest, TheExtrasPagePlaysTheMovieAndLeadsIntoTheStageSceneWhoseTapsEndInTheMenu) {
  MenuScreen* menu = Boot();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(TapButton("ExtrasButton"));
  EXPECT_EQ(menu->Mode(), MenuScreen::kModeThree);
  ASSERT_TRUE(PageShown(menu->modeThreePage));
  ASSERT_TRUE(TapButton("MovieButton"));
  auto* movies = Object::FindObjectOfType<IntroMoviePlayer>();
  ASSERT_TRUE(movies);
  ASSERT_TRUE(RunUntil([&] { return !movies->played.empty(); }, 5.0f));
  EXPECT_EQ(movies->played.front(), "intro.mp4");
  ASSERT_TRUE(RunUntil([&] { return menu->gameObject()->activeSelf(); }, 20.0f)) << "back after the movie";

  ASSERT_TRUE(TapButton("StageButton"));
  StageSequenceScene* stage = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        stage = Object::FindObjectOfType<StageSequenceScene>();
        return stage && flow->CurrentPanel == GameFlowManager::kOverlayPanel;
      },
      10.0f));
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  // A tap on an object of the stage, through the camera of the stage on show.
  auto tap = [&](const char* name) {
    return TapObject(stage->stages[static_cast<size_t>(stage->current)].camera.get(), name);
  };
  ASSERT_TRUE(tap("Pillar"));  // passed over
  std::vector<float> pitches;
  for (const char* lamp : {"Lamp1", "Lamp2", "Lamp3"}) {
    ASSERT_TRUE(tap(lamp)) << lamp;
    pitches.push_back(GameObject::Find(lamp)->GetComponent<AudioSource>()->pitch());
  }
  EXPECT_NEAR(pitches[0], 0.8f, 1e-5f);
  EXPECT_NEAR(pitches[1], 0.76f, 1e-5f);
  EXPECT_NEAR(pitches[2], 0.72f, 1e-5f);
  ASSERT_TRUE(RunUntil([&] { return stage->current == 1; }, 3.0f)) << "three taps complete the first stage";
  ASSERT_TRUE(tap("Gate"));
  ASSERT_TRUE(Shows(GameFlowManager::kMainMenuPanel));
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  EXPECT_EQ(stage->current, 0);
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

}  // namespace
}  // namespace trackway::testing
