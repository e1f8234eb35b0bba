// The shipped menu scene on its own (its home scene, where the main menu opens at once): its pages, the
// two level maps it holds and the settings on the options page.
#include <gtest/gtest.h>

#include "flow/game_state.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"
#include "ui/level_map_menu.h"
#include "ui/menu_screen.h"
#include "ui/panel_base.h"
#include "ui/settings_panel.h"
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
    input().SetMousePosition(Vector3(at.x, at.y, 0.0f));
    input().SetMouseButton(0, true);
    RunFrames(1);
    input().SetMouseButton(0, false);
    RunFrames(1);
    return true;
  }
  static bool PageShown(const Ref<GameObject>& page) {
    PanelBase* panel = page ? page->GetComponent<PanelBase>() : nullptr;
    return panel && panel->visible && panel->content && panel->content->activeSelf();
  }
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
  auto label = [](const char* name) {
    GameObject* go = GameObject::Find(name);
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text() : std::string("?");
  };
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

}  // namespace
}  // namespace trackway::testing
