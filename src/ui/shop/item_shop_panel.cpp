/*
 * Shows the shop's balances and statistics and watches the clock for the day's counter. Becoming
 * visible triggers Refresh, which fills all the texts; Update then works only while the panel is
 * visible, rewriting the credits when they change and testing for midnight about once a second.
 * The carousel is a child looked up when needed. RandomChildPicker is independent of the panel and
 * does its work once, in Start.
 */
#include "ui/shop/item_shop_panel.h"

#include <fmt/format.h>

#include "flow/run/level_database.h"
#include "platform/audio/audio_source.h"
#include "platform/core/date_time.h"
#include "platform/core/time.h"
#include "platform/math/random.h"
#include "platform/render/renderer.h"
#include "progress/player_progress.h"
#include "ui/shop/item_carousel.h"
#include "ui/shop/level_info_panel.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 86,400 seconds of 10,000,000 ticks each make 864,000,000,000 ticks.
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

std::string Numeric(double v) { return fmt::format(fmt::runtime(ui_config::kShopNumericFormat), v); }

std::string Credits() {
  PlayerProgress* progress = PlayerProgress::Instance();
  return Numeric(progress ? progress->GetCredits() : 0);
}

// Seconds from now to the next local midnight.
double SecondsToMidnight() {
  const std::int64_t ticks = DateTime::NowTicks();
  // The second modulo keeps the result from 0 up to one day even for negative ticks: -1 becomes
  // one tick short of a full day.
  const std::int64_t intoDay = ((ticks % kTicksPerDay) + kTicksPerDay) % kTicksPerDay;
  // Half a second before midnight this gives 0.5; exactly at midnight it gives 86,400, not 0.
  return static_cast<double>(kTicksPerDay - intoDay) / static_cast<double>(kTicksPerSecond);
}

}  // namespace

void ItemShopPanel::Awake() { levelInfoPanel = GetComponentInChildren<LevelInfoPanel>(true); }

ItemCarousel* ItemShopPanel::Carousel() const { return GetComponentInChildren<ItemCarousel>(true); }

void ItemShopPanel::SetVisible(bool show) {
  Super::SetVisible(show);
  if (!show) return;
  if (ItemCarousel* carousel = Carousel()) carousel->UpdateArrows();
  Refresh();
}

void ItemShopPanel::Refresh() {
  // Starting at the limit makes the next Update with any elapsed time test for midnight at once,
  // not a second later.
  midnightTimer = 1.0f;
  if (levelInfoPanel) {
    levelInfoPanel->gameObject()->SetActive(true);
    levelInfoPanel->Refresh();
  }
  LevelDatabase* database = LevelDatabase::Instance();
  if (todayCounterText && database)
    todayCounterText->setText(
        fmt::format(fmt::runtime(ui_config::kValueFormat), database->LoadTodayCounter()));
  PlayerProgress* progress = PlayerProgress::Instance();
  if (creditsText) creditsText->setText(Credits());
  if (distanceRunsText) distanceRunsText->setText(Numeric(progress ? progress->GetDistanceRunsStarted() : 0));
  if (totalDistanceText) totalDistanceText->setText(Numeric(progress ? progress->GetTotalDistance() : 0.0f));
}

void ItemShopPanel::Update() {
  if (!visible) return;
  midnightTimer += Time::deltaTime();
  if (midnightTimer > 1.0f) {
    midnightTimer = 0.0f;
    if (SecondsToMidnight() <= 1.0)
      if (LevelDatabase* database = LevelDatabase::Instance()) database->SetTodayCounter(kFreshDayCounter);
  }
  // Compares the formatted text, so the label is written only when the visible number differs.
  if (creditsText && creditsText->text() != Credits()) creditsText->setText(Credits());
}

void ItemShopPanel::ResetBalances() {
  if (PlayerProgress* progress = PlayerProgress::Instance()) {
    progress->SetSpareCountD(0);
    progress->SetCredits(0);
    progress->Save();
  }
  if (ItemCarousel* carousel = Carousel()) carousel->ResetAll();
}

void RandomChildPicker::Start() {
  auto pickOne = [](GameObject* group) -> GameObject* {
    Transform* t = group ? group->transform() : nullptr;
    if (!t || t->childCount() == 0) return nullptr;
    // The upper bound is exclusive: three children give 0, 1 or 2, which are all valid child
    // indexes.
    const int chosen = Random::Range(0, t->childCount());
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(i == chosen);
    return t->GetChild(chosen)->gameObject();
  };
  // Sets all children of the first group alike; the random choice applies only to the other two
  // groups.
  if (Transform* first = firstGroup ? firstGroup->transform() : nullptr)
    for (int i = 0; i < first->childCount(); ++i) first->GetChild(i)->gameObject()->SetActive(showFirstGroup);
  if (showFirstGroup)
    if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
  if (pickInThirdGroup) pickOne(thirdGroup.get());
  // Only this choice is kept, so the random material goes to the second group's child and not the
  // third's. An empty or missing group gives null, and the material step is skipped.
  if (pickInSecondGroup) picked = pickOne(secondGroup.get());
  if (randomMaterial && !materials.empty() && picked)
    if (Renderer* renderer = picked->GetComponent<Renderer>())
      renderer->setSharedMaterial(
          materials[static_cast<size_t>(Random::Range(0, static_cast<int>(materials.size())))].get());
}

}  // namespace trackway
