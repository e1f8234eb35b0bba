#pragma once
// The carousel of the items used on every level but the objective ones. Its items are not bought: each
// kind-5 map item unlocked on the level map (and each such unlock received from the cloud) unlocks its next
// locked item. The selection is saved and written into the stunt picker as the other-level item; the arrows
// are shown and hidden, the select button tells locked, select and selected apart.
#include <string>

#include "platform/core/fields.h"
#include "platform/ui/selectable.h"
#include "ui/shop/carousel_base.h"

namespace trackway {

class SecondaryItemCarousel : public CarouselBase {
  TRACKWAY_COMPONENT(SecondaryItemCarousel, CarouselBase)

 public:
  Ref<Component> previousArrow;
  Ref<Component> nextArrow;
  Ref<Selectable> selectButton;
  // The select button's further effect, off while the item in view is locked.
  Ref<Behaviour> selectEffect;
  Ref<GameObject> selectMark;

  // The first locked item in list order is unlocked and its flag saved; nothing when none is locked.
  void UnlockNext();
  void ApplySelection() override;
  void RefreshButtons() override;

  void Awake() override;
  void OnEnable() override;
  // Scene events: the base's, "UnlockNext", "ApplySelection" and "RefreshButtons".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 protected:
  std::string SelectionKey() const override;
  std::string ItemKey(const std::string& id) const override { return id; }
};

}  // namespace trackway
