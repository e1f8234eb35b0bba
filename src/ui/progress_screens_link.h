#pragma once
// The screens' answer to the records: the run HUD's unlock popup, the text manager, panels, the level map
// (its path builder, the menu screen's current map and the map items) and the two item carousels of the
// loaded scenes, found as each is looked up where it is needed.
#include "progress/progress_screens.h"

namespace trackway {

class ProgressScreensLink : public ProgressScreens {
 public:
  void ShowUnlockPopup() override;
  void Localize(Text& label, const std::string& key) override;
  void SetPanelVisible(GameObject& owner, bool visible) override;
  void ApplyCarouselSelection(GameObject& root) override;
  void RefreshCarouselButtons(GameObject& root) override;

  void RefreshPath() override;
  std::optional<JsonDictionary> CarouselItems() override;
  bool UnlockCarouselItems(const std::function<bool(const std::string& id)>& unlock) override;
  std::optional<MapItemList> CurrentMapItems() override;
  MapItemList FindMapItems() override;
  bool HasSecondaryCarousel() override;
  void UnlockSecondaryItems(int count) override;

  // Installs the one answer the game uses.
  static void InstallShared();
};

}  // namespace trackway
