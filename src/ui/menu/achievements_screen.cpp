/*
 * Builds the achievement rows once in Start, then keeps them current: showing the panel or
 * resetting the achievements runs Refresh, which looks each row's achievement up again by the id
 * stored in the row. The achievements, the player's statistics and the Game Center view come from
 * three separate services, each tested for presence before use, so the panel also opens when one
 * is absent.
 */
#include "ui/menu/achievements_screen.h"

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/storage/resources.h"
#include "progress/achievement_manager.h"
#include "progress/game_center_service.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "track/visuals/time_text_formatter.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {

namespace config = progress_config::achievements;

void AchievementsScreen::Start() {
  Rows.clear();
  GameObject* prefab = Resources::LoadPrefab(std::string(config::kRowPrefab));
  if (!prefab)
    throw std::runtime_error("the achievement row prefab '" + std::string(config::kRowPrefab) +
                             "' is missing");
  RowTemplate = Object::Instantiate(prefab);
  if (AchievementManager* manager = AchievementManager::Instance()) {
    int i = 0;
    for (const Achievement& a : manager->Achievements) {
      GameObject* row = Object::Instantiate(RowTemplate.get());
      if (RowsParent) row->transform()->SetParent(RowsParent->transform(), true);
      Transform* t = row->transform();
      // SetParent kept the world pose, which can leave odd local values under the new parent;
      // scale and rotation are reset and z is flattened to 0, while x and y stay.
      t->setLocalScale(Vector3::one());
      t->setLocalRotation(Quaternion::identity());
      const Vector3 p = t->localPosition();
      t->setLocalPosition(Vector3(p.x, p.y, 0.0f));
      if (AchievementListRow* r = row->GetComponent<AchievementListRow>()) {
        // Set before Show, which ignores an achievement whose id differs from the row's.
        r->AchievementId = a.GameCenterId;
        r->Show(a, i);
        Rows.push_back(r);
      }
      row->SetActive(true);
      ++i;
    }
  }
  // The rows are instances of their own, so the template can go once they are made.
  Object::Destroy(RowTemplate.get());
}

void AchievementsScreen::SetVisible(bool show) {
  PanelBase::SetVisible(show);
  if (!show) return;
  Refresh();
  if (ScrollBar) ScrollBar->setValue(1.0f);
  if (PlayerProgress::Instance()) WriteStatistics();
}

void AchievementsScreen::Refresh() {
  AchievementManager* manager = AchievementManager::Instance();
  int unlocked = 0;
  for (const Ref<AchievementListRow>& row : Rows) {
    if (!row || !manager) continue;
    const Achievement* a = manager->FindById(row->AchievementId);
    if (!a) continue;
    row->Show(*a, -1);
    if (a->Unlocked) ++unlocked;
  }
  if (!UnlockedCountText) return;
  if (LocalizedTextManager* l10n = LocalizedTextManager::Instance())
    l10n->SetText(UnlockedCountText.get(), std::string(config::kCountKey));
  // The label just localised is read back as the first argument. The total is the number of rows,
  // so 3 unlocked among 20 rows passes 3 and 20.
  UnlockedCountText->setText(
      fmt::format(fmt::runtime(config::kCountFormat), UnlockedCountText->text(), unlocked, Rows.size()));
}

// Requires a PlayerProgress instance, since p is used unchecked; SetVisible tests for one before
// calling.
void AchievementsScreen::WriteStatistics() {
  const PlayerProgress* p = PlayerProgress::Instance();
  auto number = [](auto v) { return fmt::format(fmt::runtime(config::kNumberFormat), v); };
  if (ContinuesText) ContinuesText->setText(number(p->GetContinuesUsed()));
  if (ItemsText) ItemsText->setText(number(p->GetItemsCollected()));
  if (CrashesText) CrashesText->setText(number(p->GetCrashes()));
  // In 64 bits: two large balances never overflow their sum.
  if (CoinsEarnedText)
    CoinsEarnedText->setText(
        number(static_cast<int64_t>(p->GetCoins()) + static_cast<int64_t>(p->GetCoinsSpent())));
  if (PlayTimeText) PlayTimeText->setText(TimeTextFormatter::FormatTime(p->GetPlayTime()));
  if (SpareCountText) SpareCountText->setText(number(p->GetSpareCountC()));
}

void AchievementsScreen::OnGameCenterButton() {
  if (GameCenterService* service = GameCenterService::Instance()) service->ShowAchievements();
  spinner_.Start(*this, config::kSpinnerSeconds);
}

void AchievementsScreen::OnResetButton() {
  if (AchievementManager* manager = AchievementManager::Instance()) manager->ResetAll();
  // The rows do not follow the manager by themselves, so they are rewritten after the reset.
  Refresh();
}

void AchievementsScreen::OnDisable() {
  spinner_.Cancel();
  Super::OnDisable();
}

bool AchievementsScreen::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "OnGameCenterButton")
    OnGameCenterButton();
  else if (name == "OnResetButton")
    OnResetButton();
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
