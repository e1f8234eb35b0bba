#pragma once
// The level map page of the main menu: it turns presses on the map into selections of nodes, price tags,
// lock gates and the life pickup, keeps the view camera on what is selected, charges coins for map items,
// unlocks the next level of its group when the last unlocked one is complete, and keeps the paid total (the
// coins paid into its items), which locked distance levels compare with their requirement.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"

namespace trackway {

class Behaviour;
class Camera;
class LevelLockDisplay;
class LevelMapNode;
class LevelPathBuilder;
class MapScroller;
class PriceTag;
class SecondaryItemCarousel;
class Text;
class TutorialTrigger;
class UnlockInfoPopup;
class UnlockableMapItem;
struct LevelDefinition;

class LevelMapMenu : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelMapMenu, MonoBehaviour)

 public:
  using LevelPtr = std::shared_ptr<LevelDefinition>;
  // The picking ray's length.
  static constexpr float kPickDistance = 200.0f;
  // Automatic moves to a node take this long.
  static constexpr float kFocusSeconds = 2.0f;
  // The view camera: the height it gains per viewport unit of a focused tag, its easing rate, and how long
  // it holds after a purchase and takes to return after a tag closes.
  static constexpr float kFocusHeight = 42.0f;
  static constexpr float kCameraRate = 3.0f;
  static constexpr float kHoldAfterPurchase = 1.5f;
  static constexpr float kReturnSeconds = 1.0f;
  // The one-time hints: a first purchase at or below this price, and a paid total reaching this sum.
  static constexpr int kCheapItemPrice = 99;
  static constexpr int kBigSpendTotal = 501;
  // Price tags: markers show while the paid total is below kMarkerPaidTotal; with nothing bought only the
  // item priced kStarterPrice keeps its tag unless the coins reach kTagsShownCoins (markers above
  // kMarkersShownCoins).
  static constexpr int kMarkerPaidTotal = 5;
  static constexpr int kStarterPrice = 5;
  static constexpr int kTagsShownCoins = 200;
  static constexpr int kMarkersShownCoins = 1000;
  // Completion: a count level at kCompleteShare of its target; a distance level past kDistanceShare of
  // kCompleteDistance (the special level at its own threshold).
  static constexpr float kCompleteShare = 0.4f;
  static constexpr float kCompleteDistance = 4500.0f;
  static constexpr float kDistanceShare = 0.3333f;
  static constexpr float kPercent = 100.0f;

  Ref<Camera> viewCamera;
  Ref<Camera> pickCamera;
  LayerMask pickLayers;
  Ref<UnlockInfoPopup> infoPopup;
  Ref<SecondaryItemCarousel> itemCarousel;
  Ref<Text> paidLabel;
  Ref<MapScroller> scroller;
  Ref<TutorialTrigger> bigSpendHint;
  Ref<TutorialTrigger> shortOfCoinsHint;
  Ref<TutorialTrigger> cheapItemHint;
  int paidTotal = 0;
  Ref<GameObject> blocker;
  std::vector<Ref<UnlockableMapItem>> items;
  int unlockedCount = 0;
  Ref<PriceTag> selectedTag;
  Ref<LevelMapNode> selectedNode;
  Ref<LevelMapNode> focusedNode;
  Ref<LevelLockDisplay> openLockDisplay;
  Ref<LevelPathBuilder> pathBuilder;
  // The view camera's component that the device's option switches.
  Ref<Behaviour> optionComponent;
  Vector3 cameraHome;
  Vector3 cameraTarget;
  float cameraReturnTimer = 0.0f;
  float cameraHoldTimer = 0.0f;

  void Open(bool show, bool selectCurrent);
  void Back();
  // Buys the selected tag's item: false without a tag, for an item already unlocked, or short of coins.
  bool BuyWithCoins();
  void BuySelected() { BuyWithCoins(); }
  void FocusNode(const std::string& levelName);
  LevelMapNode* FindNode(const std::string& levelName) const;
  LevelMapNode* FocusedNode() const { return focusedNode.get(); }
  void SelectPriceTag(PriceTag* tag);
  void ClosePriceTag();
  void ToggleLockDisplay(LevelLockDisplay* lock);
  void CloseLockDisplay();
  void DeselectNode();
  void ShowLockedHint(LevelMapNode* node, TutorialTrigger* trigger);
  // The map's own audio on or off, and the music the other way; nothing for a map without audio of its own.
  void SetMapAudio(bool on);
  void RestoreMusic() { SetMapAudio(false); }
  // Opens the group's first locked level and scrolls to it: a ready node calls it, and the developer's unlock
  // buttons (no scene event of the map reaches it).
  void UnlockFirstLockedLevel();
  void ClearReturnFlag();
  // The completion rule of a level (a count level with no target is not complete).
  static bool IsLevelComplete(const LevelDefinition& level);
  const std::vector<Ref<UnlockableMapItem>>& Items() const { return items; }
  // Counts the unlocked items, shows or hides the price tags and their markers and sets the completion.
  void RecountItems();
  void UnlockNextIfComplete();
  void UnlockNextLevel(const LevelPtr& level);
  void RefreshPaidLabel();
  void OnLanguageChanged();
  void FocusCamera(const Vector3& point);
  // Whether a press is over a selected UI control.
  static bool IsPointerOverUi();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override { languageChanged_.reset(); }
  // Scene events: "Open" (bool: show, select current), "Back", "BuyWithCoins", "BuySelected",
  // "ClosePriceTag", "CloseLockDisplay", "DeselectNode", "SetMapAudio" (bool), "RestoreMusic",
  // "ClearReturnFlag".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  void Pick();
  int Group() const;
  EventSubscription languageChanged_;
};

}  // namespace trackway
