#pragma once
// The level map's banner: 10 s after the map is entered (with a positive show counter) it shows one random
// entry of the feed that has not been visited, until the map is left; a tap opens the entry.
#include "platform/core/mono_behaviour.h"
#include "progress/promo_feed_entry.h"

namespace trackway {

class MenuScreen;

class PromoBanner : public MonoBehaviour {
  TRACKWAY_COMPONENT(PromoBanner, MonoBehaviour)

 public:
  // The button (its enabled flag stands for its interactable flag) and the image (enabled while shown).
  Ref<Behaviour> BannerButton;
  Ref<Behaviour> BannerImage;
  TexturePtr BannerTexture;
  Ref<GameObject> BannerObject;
  PromoEntryPtr Current;
  int ShowCounter = 0;
  Ref<MenuScreen> Menu;
  float ShowTimer = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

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
