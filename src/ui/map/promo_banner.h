#pragma once
// The level map's banner: 10 s after the map is entered (with a positive show counter) it shows one random
// entry of the feed that has not been visited, until the map is left; a tap opens the entry.
#include "platform/core/mono_behaviour.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/selectable.h"
#include "progress/promo_feed_entry.h"

namespace trackway {

class MenuScreen;

class PromoBanner : public MonoBehaviour {
  TRACKWAY_COMPONENT(PromoBanner, MonoBehaviour)

 public:
  // The button (interactable while shown) and the image that shows the entry (enabled while shown).
  Ref<Selectable> BannerButton;
  Ref<RawImage> BannerImage;
  Ref<GameObject> BannerObject;
  PromoEntryPtr Current;
  int ShowCounter = 0;
  Ref<MenuScreen> Menu;
  float ShowTimer = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // Scene wiring reaches Tick, Hide and OnClick by name.
  bool OnMessage(const std::string& name, const std::any& arg) override;

  void SetShown(bool shown);
  void Tick();
  void TryShow();
  void Hide();
  void OnClick();

 private:
  bool Shown() const { return BannerImage && BannerImage->enabled(); }
  bool OnLevelMap() const;
};

}  // namespace trackway
