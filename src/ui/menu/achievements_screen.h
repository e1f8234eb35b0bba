#pragma once
// The achievements panel: one row per achievement (built once, at start, from the row prefab), the unlocked
// count, a few lifetime statistics, a button that opens the Game Center achievements view (with the activity
// spinner for a second) and a reset button.
#include <vector>

#include "platform/core/fields.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "ui/menu/achievement_list_row.h"
#include "ui/menu/activity_spinner_wait.h"
#include "ui/menu/panel_base.h"

namespace trackway {

class AchievementsScreen : public PanelBase {
  TRACKWAY_COMPONENT(AchievementsScreen, PanelBase)

 public:
  Ref<GameObject> RowsParent;
  Ref<Scrollbar> ScrollBar;
  Ref<Text> UnlockedCountText;
  Ref<Text> ContinuesText;
  Ref<Text> PlayTimeText;
  Ref<Text> ItemsText;
  Ref<Text> CoinsEarnedText;
  Ref<Text> CrashesText;
  Ref<Text> SpareCountText;
  Ref<GameObject> RowTemplate;
  std::vector<Ref<AchievementListRow>> Rows;

  void SetVisible(bool show) override;
  // Shows every row again and writes the unlocked count.
  void Refresh();
  void OnGameCenterButton();
  void OnResetButton();

  void Start() override;
  void OnDisable() override;
  // Scene events: "OnGameCenterButton", "OnResetButton".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("RowsParent", RowsParent);
    f("ScrollBar", ScrollBar);
    f("UnlockedCountText", UnlockedCountText);
    f("ContinuesText", ContinuesText);
    f("PlayTimeText", PlayTimeText);
    f("ItemsText", ItemsText);
    f("CoinsEarnedText", CoinsEarnedText);
    f("CrashesText", CrashesText);
    f("SpareCountText", SpareCountText);
  }

 private:
  void WriteStatistics();
  ActivitySpinnerWait spinner_;
};

}  // namespace trackway
