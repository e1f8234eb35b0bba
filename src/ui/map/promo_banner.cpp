/*
 * Runs a banner off two values: a counter that permits showing and a timer that measures the stay
 * on the level map. Update shows the banner once the delay has passed and hides it when the map is
 * left, while the scene messages can advance the counter, hide the banner or open its entry. The
 * image's enabled flag is the shown state, so without an image the banner never counts as shown.
 */
#include "ui/map/promo_banner.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/random.h"
#include "progress/progress_config.h"
#include "progress/promo_feed.h"
#include "ui/menu/menu_screen.h"

namespace trackway {

namespace promo = progress_config::promo;

void PromoBanner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("BannerButton", BannerButton);
  f("BannerImage", BannerImage);
  f("BannerObject", BannerObject);
}

bool PromoBanner::OnLevelMap() const { return Menu && Menu->Mode() == MenuScreen::kLevelMapMode; }

void PromoBanner::Start() {
  Menu = MenuScreen::Instance();
  SetShown(false);
}

void PromoBanner::SetShown(bool shown) {
  if (BannerButton) BannerButton->setInteractable(shown);
  if (BannerImage) BannerImage->setEnabled(shown);
  if (BannerObject) BannerObject->SetActive(shown);
  ShowTimer = 0.0f;
}

void PromoBanner::Tick() {
  int before = ShowCounter++;
  // The value before the increment is compared, so the call that lifts the counter just past the
  // threshold does not show yet; the next one does.
  if (before > promo::kTickThreshold) TryShow();
}

void PromoBanner::TryShow() {
  PromoFeed* feed = PromoFeed::Instance();
  auto unvisited = feed ? feed->GetUnvisited() : std::nullopt;
  // Set even when the feed has nothing to offer, so a failed try also restarts the count.
  ShowCounter = promo::kCounterAfterShow;
  if (!unvisited || unvisited->empty()) return;
  Current = (*unvisited)[static_cast<size_t>(Random::Range(0, static_cast<int>(unvisited->size())))];
  if (BannerImage) BannerImage->setTexture(Current->SecondImage);
  SetShown(true);
}

void PromoBanner::Hide() {
  ShowTimer = 0.0f;
  // While the map is open, Hide only restarts the delay and leaves a visible banner up.
  if (Shown() && !OnLevelMap()) {
    SetShown(false);
    ShowCounter = promo::kCounterAfterHide;
  }
}

void PromoBanner::Update() {
  PromoFeed* feed = PromoFeed::Instance();
  if (!feed || !feed->Ready) return;
  if (ShowCounter > 0 && OnLevelMap()) {
    ShowTimer += Time::deltaTime();
    if (ShowTimer > promo::kBannerDelay && !Shown()) {
      // Cleared before the try, so one that finds no entry waits a full delay before another.
      ShowTimer = 0.0f;
      TryShow();
    }
  }
  if (Shown() && !OnLevelMap()) {
    SetShown(false);
    ShowCounter = promo::kCounterAfterHide;
  }
}

void PromoBanner::OnClick() { PromoFeed::OpenEntry(Current); }

bool PromoBanner::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Tick")
    Tick();
  else if (name == "Hide")
    Hide();
  else if (name == "OnClick")
    OnClick();
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
