/*
 * Runs a coin payment as a chain of phases driven by Update: Open takes the item and starts the
 * growth, paying lowers the item's price in memory, settling hands the sum to Charge, and
 * shrinking ends in a closing Open. Coins leave the balance only in Charge; until then paid holds
 * the sum counted and startPrice the price to go back to. The timer t is shared by the phases and
 * zeroed before the next one begins.
 */
#include "ui/map/coin_payment_display.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text_mesh.h"
#include "progress/player_progress.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/price_tag.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

int Coins() {
  PlayerProgress* progress = PlayerProgress::Instance();
  return progress ? progress->GetCoins() : 0;
}

}  // namespace

void CoinPaymentDisplay::Reflect(Fields& f) {
  Super::Reflect(f);
  f("remainingLabel", remainingLabel);
  f("fill", fill);
  f("body", body);
  f("tickSound", tickSound);
  f("emptySound", emptySound);
  f("chimeSound", chimeSound);
}

void CoinPaymentDisplay::Start() {
  // Must be read before the closing Open below sets the scale to zero, or the display would later
  // grow towards nothing.
  baseScale = transform()->localScale();
  Open(false, nullptr);
}

void CoinPaymentDisplay::ShowLabel(int price) {
  if (remainingLabel) remainingLabel->setText(fmt::format(fmt::runtime(ui_config::map::kPriceFormat), price));
}

void CoinPaymentDisplay::SetPartsShown(bool shown) {
  if (body) body->setEnabled(shown);
  if (remainingLabel) remainingLabel->gameObject()->SetActive(shown);
  if (fill) fill->gameObject()->SetActive(shown);
}

bool CoinPaymentDisplay::Open(bool opening, UnlockableMapItem* target) {
  // The tag of the item held so far is deselected on opening and closing alike, before item is
  // replaced.
  if (item)
    if (PriceTag* tag = item->PriceTagOf(); tag && tag->selected) tag->SetSelected(false);
  if (opening) {
    if (!target) return false;
    target->Initialise();
    // An item whose price was refused (below zero) cannot be bought.
    if (target->unlocked || target->price < 0) return false;
    item = target;
    ShowLabel(target->price);
    startPrice = target->price;
    // A price of 50 gives 0.01, so the fill gains 1.01 per second with the frame time added in
    // Update. A price of zero skips the division.
    fillRate = startPrice > 0 ? kFillShare / static_cast<float>(startPrice) : 0.0f;
    paid = 0;
    phase = kGrowing;
    if (tickSound) tickSound->Play();
    if (chimeSound) chimeSound->Play();
    // Starting below zero makes Update return early until 0.05 seconds have passed.
    t = kStartDelay;
    transform()->setLocalScale(Vector3::zero());
    SetPartsShown(true);
    return true;
  }
  if (tickSound) tickSound->Stop();
  phase = kIdle;
  transform()->setLocalScale(Vector3::zero());
  SetPartsShown(false);
  // After a normal run paid is already zero and this does nothing; closed in the middle of paying,
  // it charges the coins counted so far and saves the lowered price.
  Charge(false);
  return true;
}

bool CoinPaymentDisplay::Charge(bool unlock) {
  if (paid <= 0) return false;
  if (item && item->unlocked) {
    // Unlocked meanwhile by other means: nothing is owed, and the price paid down is not kept.
    paid = 0;
    return false;
  }
  const int owed = std::min(paid, Coins());
  // Cleared before the purchase, so that the closing Open after it can't charge the same coins
  // again.
  paid = 0;
  UnlockableMapItem* target = item.get();
  const auto deliver = [&] {
    if (!target) return;
    if (unlock)
      target->Unlock(true, false);
    else
      target->SavePartialPrice();
  };
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!progress) {
    deliver();
    return true;
  }
  // The coins and the item's own save stand or fall together: when either save fails the balance is put
  // back and the item shows its price from before the payment.
  if (progress->Purchase(PlayerProgress::kCoins, owed, target ? target->saveKey : std::string(), deliver))
    return true;
  if (target) target->price = startPrice;
  return false;
}

void CoinPaymentDisplay::Settle() {
  if (item && item->unlocked) {
    paid = 0;
    return;
  }
  const bool paidInFull = item && item->price == 0;
  if (Charge(paidInFull) && paidInFull && chimeSound) chimeSound->Play();
}

void CoinPaymentDisplay::Update() {
  if (phase == kIdle) return;
  const float delta = Time::deltaTime();
  t += delta;
  if (t <= 0.0f) return;
  switch (phase) {
    case kGrowing:
      // Doubling after each frame's addition speeds the growth up: with frames of 0.016 seconds,
      // 0.208 becomes 0.448 and then 0.928.
      t *= 2.0f;
      transform()->setLocalScale(Vector3::Lerp(Vector3::zero(), baseScale, t));
      if (t > 1.0f) {
        t = 0.0f;
        paid = 0;
        if (Coins() != 0 && item && !item->unlocked) {
          phase = kPaying;
        } else {
          if (emptySound) emptySound->Play();
          phase = kShrinking;
        }
      }
      break;
    case kPaying: {
      if (!item || item->unlocked) {
        paid = 0;
        t = 0.0f;
        phase = kShrinking;
        break;
      }
      // Halfway through the fill the pitch is 0.5 * 0.5 + 0.7 = 0.95.
      if (tickSound) tickSound->setPitch(t * kPitchRise + kPitchBase);
      t += delta * fillRate;
      float amount = t;
      if (fill) {
        fill->setFillAmount(t);
        amount = fill->fillAmount();
      } else {
        amount = Mathf::Clamp01(t);
      }
      // Rounding up keeps the price above zero until the fill is complete: from 50 coins, an
      // amount of 0.99 still leaves 1.
      const int remaining = Mathf::CeilToInt(Mathf::Lerp(static_cast<float>(startPrice), 0.0f, amount));
      item->price = remaining;
      ShowLabel(remaining);
      paid = startPrice - remaining;
      const int coins = Coins();
      // Reaching the balance exactly also takes the other branch. With 50 coins for a price of 50
      // the rest is 0 and the item is paid in full; with 20 coins the rest is 30 and paid is set
      // to 20, even if this frame had counted past it.
      if (paid < coins) {
        if (t > 1.0f) {
          t = 0.0f;
          phase = kSettling;
        }
      } else {
        // The coins ran out: the item keeps the rest as its price.
        item->price = startPrice - coins;
        ShowLabel(item->price);
        paid = coins;
        t = 0.0f;
        phase = kSettling;
      }
      break;
    }
    case kSettling:
      Settle();
      phase = kShrinking;
      t = 0.0f;
      break;
    case kShrinking:
      t *= 2.0f;
      transform()->setLocalScale(Vector3::Lerp(baseScale, Vector3::zero(), t));
      if (t > 1.0f) {
        t = 0.0f;
        Open(false, nullptr);
      }
      break;
    default: break;
  }
}

bool CoinPaymentDisplay::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "Close") {
    Open(false, nullptr);
  } else if (name == "OpenOnSelected") {
    const LevelMapMenu* map = GetComponentInParent<LevelMapMenu>();
    const PriceTag* tag = map ? map->selectedTag.get() : nullptr;
    if (!IsBusy() && tag) Open(true, tag->item.get());
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

}  // namespace trackway
