#pragma once
// The item shop sub-panel: it hosts the objective-level carousel and info panel and shows the credit
// balance, two distance statistics and the day's counter of objective plays, which it sets back to 99 in the
// last second before midnight while shown. RandomChildPicker is a start-up randomiser of child objects and a
// material.
#include <vector>

#include "platform/core/fields.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "ui/menu/panel_base.h"

namespace trackway {

class ItemCarousel;
class LevelInfoPanel;

class ItemShopPanel : public PanelBase {
  TRACKWAY_COMPONENT(ItemShopPanel, PanelBase)

 public:
  // The day's counter after midnight.
  static constexpr int kFreshDayCounter = 99;

  Ref<Text> creditsText;
  Ref<Text> distanceRunsText;
  Ref<Text> totalDistanceText;
  Ref<Text> todayCounterText;
  Ref<LevelInfoPanel> levelInfoPanel;
  float midnightTimer = 0.0f;

  void SetVisible(bool show) override;
  void Refresh();
  // The credits and the statistic kept with them back to 0 (saved at once), and the child carousel reset.
  // Only the developer's progress reset calls it: no scene event reaches it.
  void ResetBalances();

  void Awake() override;
  void Update() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("creditsText", creditsText);
    f("distanceRunsText", distanceRunsText);
    f("totalDistanceText", totalDistanceText);
    f("todayCounterText", todayCounterText);
  }

 private:
  ItemCarousel* Carousel() const;
};

class RandomChildPicker : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomChildPicker, MonoBehaviour)

 public:
  bool showFirstGroup = false;
  bool randomMaterial = false;
  bool pickInSecondGroup = false;
  bool pickInThirdGroup = false;
  Ref<GameObject> picked;
  std::vector<Ref<Material>> materials;
  Ref<GameObject> firstGroup;
  Ref<GameObject> secondGroup;
  Ref<GameObject> thirdGroup;

  void Start() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("showFirstGroup", showFirstGroup);
    f("randomMaterial", randomMaterial);
    f("pickInSecondGroup", pickInSecondGroup);
    f("pickInThirdGroup", pickInThirdGroup);
    f("materials", materials);
    f("firstGroup", firstGroup);
    f("secondGroup", secondGroup);
    f("thirdGroup", thirdGroup);
  }
};

}  // namespace trackway
