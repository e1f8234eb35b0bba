#pragma once
// The main menu (panel 0): its main page and sub-pages (each an object with an Animator and a sub-panel),
// the two level maps (one per level group) with the map on show, and the mode: 0 the main page, 1, 3 and 12
// the sub-pages, 4 the level map. Pages are switched by the page animations; the map scroller switches
// between modes 0 and 4 without them when the map is scrolled away from or back to its start. The map choice
// is saved and the next start opens the same map.
#include "platform/audio/audio_source.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/ui/text.h"
#include "ui/map/level_map_menu.h"
#include "ui/menu/screen_panel.h"

namespace trackway {

class MenuNavigator;
class NumberedModeLabel;
class NumberedToggleLabel;

class MenuScreen : public ScreenPanel {
  TRACKWAY_COMPONENT(MenuScreen, ScreenPanel)

 public:
  static constexpr int kPanelId = 0;
  // Modes: the main page, the three sub-pages and the level map.
  static constexpr int kMainMode = 0;
  static constexpr int kModeOne = 1;
  static constexpr int kModeThree = 3;
  static constexpr int kLevelMapMode = 4;
  static constexpr int kObjectiveMode = 12;
  // The saved map choice.
  static constexpr int kFirstMap = 0;
  static constexpr int kSecondMap = 1;
  // The music of each map.
  static constexpr int kFirstMapTrack = 0;
  static constexpr int kSecondMapTrack = 3;
  // The old map's out-state plays this long before an animated switch.
  static constexpr float kSwitchSeconds = 0.2f;
  // The alternative layout's page scale and the map page's offset.
  static constexpr float kAltPageScale = 0.9f;

  Ref<GameObject> mainPage;
  Ref<GameObject> modeThreePage;
  Ref<GameObject> mapPage;
  Ref<GameObject> modeOnePage;
  Ref<GameObject> objectivePage;
  Ref<GameObject> extraPage;
  Ref<LevelMapMenu> firstMap;
  Ref<LevelMapMenu> secondMap;
  Ref<LevelMapMenu> currentMap;
  Ref<Text> buildLabel;
  Ref<NumberedToggleLabel> mapToggleLabel;
  Ref<NumberedModeLabel> mapLabel;
  Ref<AudioSource> clickSound;
  Ref<MenuNavigator> navigator;
  bool showBuildLabel = true;

  // The main menu that woke last (shown or hidden), or null.
  static MenuScreen* Instance() { return instance_.get(); }

  int Mode() const { return mode_; }
  // Button action of the pages: 0 the main page, 1, 3 and 12 their sub-page, 4 the level map; other values
  // do nothing.
  void SetMode(int mode);
  // Leaves a sub-page or the map for the main page.
  void Back();
  // The level-map mode and back to the main mode, without the page animation.
  void ShowMapPage();
  void HideMapPage();
  void SwitchMap(bool showFirst, bool animate);
  // With the second group open: the other map, its music, and the choice saved.
  void ToggleMap();
  void PlayTutorialLevel();
  // Whether the second map is on show.
  bool SecondMapShown() const { return currentMap && currentMap == secondMap; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  // Scene events: "SetMode" (int), "Back", "ToggleMap", "PlayTutorialLevel", "ShowMapPage", "HideMapPage".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  void Click();
  void ShowPage(GameObject* page);
  static void SetPageVisible(GameObject* page, bool visible);
  static void PlayPageState(GameObject* page, const char* state);
  GameObject* PageOf(int mode) const;
  void SetMapLabels();
  Coroutine SwitchRoutine(Ref<LevelMapMenu> from, Ref<LevelMapMenu> to, bool animate);

  int mode_ = kMainMode;
  inline static Ref<MenuScreen> instance_;
};

}  // namespace trackway
