#pragma once
// The scene's controller navigator. Each shown sub-panel hands it its navigation group; the stick moves the
// event system's selection through the group one item per push (the stick re-arms inside its dead zone),
// submit presses the selected button, a sideways push steps a scrollbar under the item, and releasing the
// back button walks back through the history of shown sub-panels. On the level map's group the stick walks
// the group's levels and, through the map's controller focus, its off-path items. It acts only while a
// controller is connected (the back button also closes the goal panel, overlays and sub-pages of the main
// menu, and leaves a map scrolled away from its start).
#include <map>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/event_system.h"
#include "ui/menu/navigation_group.h"

namespace trackway {

class ControllerMenuFocus;
class LevelMapMenu;
class MenuScreen;
class PanelBase;

class MenuNavigator : public MonoBehaviour {
  TRACKWAY_COMPONENT(MenuNavigator, MonoBehaviour)

 public:
  // A move needs the stick beyond this; a scrollbar step beyond kScrollThreshold sideways; on the level map a
  // push counts beyond kMapThreshold.
  static constexpr float kDeadZone = 0.45f;
  static constexpr float kMapThreshold = 0.6f;
  static constexpr float kScrollThreshold = 0.4f;
  static constexpr float kScrollStep = 0.1f;
  static constexpr float kRowThreshold = 0.5f;
  // Tries of the search for a usable item.
  static constexpr int kSearchSteps = 10;
  // Seconds the back button is ignored after the second map button.
  static constexpr float kBackBlockSeconds = 1.0f;
  // The turn a distance level's badge takes while its extra object shows.
  static constexpr Vector3 kBadgeTurn{0.0f, 0.0f, 10.0f};
  // The items a three-button row needs for PressByDirection.
  static constexpr int kRowItems = 3;

  static MenuNavigator* Instance() { return instance_.get(); }

  Ref<AudioSource> moveSound;
  NavigationGroup current;
  Ref<EventSystem> eventSystem;
  bool armed = false;
  int selectedIndex = 0;
  std::vector<Ref<PanelBase>> history;
  Ref<LevelMapMenu> levelMap;
  bool firstSelectDone = false;
  bool backBlocked = false;

  // Makes the group current and selects an item (a kind-0 group its remembered one); records the group's
  // owner in the history for the kinds that go there. Nothing without an event system, device settings or a
  // connected controller.
  void SetGroup(const NavigationGroup& group, int index);
  // The current group's kind (0 without one).
  int CurrentKind() const { return current.kind; }
  void SetLevelMap(LevelMapMenu* map);
  // For a three-button row: submit presses item 2, a push left item 1 and a push right item 0. A group of
  // fewer items is left alone.
  void PressByDirection();
  // Back one step through the history, passing over transient pages (unless a single-step group is left).
  void StepBack();

  // The remembered index of a kind-0 group shown before (by its owner), 0 for one never shown.
  int RememberedIndex(const NavigationGroup& group) const;
  // Whether the item at the index exists, is active and has no Button or a usable one.
  bool Usable(int index) const;

  void Awake() override;
  void Update() override;
  // Scene events: "PressByDirection".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("moveSound", moveSound);
  }

 private:
  static bool RecordsHistory(int kind);
  GameObject* ItemAt(int index) const;
  void Step(float x);
  void Select(float x);
  // The back button's handling; true when it took the release.
  bool HandleBack(bool connected);
  // On the level map: the stick walks the levels of the group and reaches the off-path items.
  void NavigateMap(MenuScreen* menu);
  ControllerMenuFocus* Focus();
  void LeaveMap(MenuScreen* menu, bool stepBack);
  // The back button on a map scrolled away from its start leaves it.
  bool LeaveScrolledMap(MenuScreen* menu);
  Coroutine BlockBack(float seconds);

  // Remembered indices of kind-0 groups by their owner's instance id.
  std::map<int, int> remembered_;
  inline static Ref<MenuNavigator> instance_;
};

}  // namespace trackway
