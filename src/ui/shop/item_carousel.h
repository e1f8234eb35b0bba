#pragma once
// The carousel of the items used on objective levels: locked items are bought with credits (the purchase is
// pushed to the cloud), the selection is saved and written into the stunt picker as the objective-level item,
// and the buttons show the slot in view: arrows, select button, price, buy controls and the item's stats.
#include <string>

#include "platform/core/fields.h"
#include "platform/ui/selectable.h"
#include "ui/menu/indexed_behaviour_switch.h"
#include "ui/shop/carousel_base.h"
#include "ui/shop/count_label.h"

namespace trackway {

class TutorialTrigger;

class ItemCarousel : public CarouselBase {
  TRACKWAY_COMPONENT(ItemCarousel, CarouselBase)

 public:
  // The carousel that woke last, or null.
  static ItemCarousel* Instance() { return instance_.get(); }

  Ref<IndexedBehaviourSwitch> statPips;
  Ref<CountLabel> priceLabel;
  Ref<Selectable> previousButton;
  Ref<Selectable> nextButton;
  Ref<Selectable> selectButton;
  Ref<Component> buyGroup;
  Ref<GameObject> selectedMark;
  Ref<TutorialTrigger> notEnoughCreditsHint;

  // The key of an item's locked flag.
  static std::string FlagKey(const std::string& id);

  // Buys the item in view with credits: an item already unlocked is refused without a charge; a short
  // balance shows the hint. The new balance is saved before the item's flag, then the item is selected and
  // the progress pushed to the cloud.
  void Buy();
  // The arrows for the slot in view (the index is kept within the slots).
  void UpdateArrows();
  void ApplySelection() override;
  void RefreshButtons() override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  // Scene events: the base's and "Buy".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 protected:
  std::string SelectionKey() const override;
  std::string ItemKey(const std::string& id) const override { return FlagKey(id); }

 private:
  inline static Ref<ItemCarousel> instance_;
};

}  // namespace trackway
