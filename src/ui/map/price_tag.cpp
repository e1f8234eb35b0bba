/*
 * Keeps a floating label in step with a map item: text follows price, colour follows the player's
 * coins, and pose follows selection. Binding or starting, whichever comes first, records the
 * resting pose that the fixed step blends from and back to. That step also reads the item's price
 * again, so a price change needs no notice; a disabled gate halts all of it.
 */
#include "ui/map/price_tag.h"

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text_mesh.h"
#include "progress/player_progress.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/ui_config.h"

namespace trackway {

void PriceTag::Reflect(Fields& f) {
  Super::Reflect(f);
  f("label", label);
  f("shortColor", shortColor);
  f("gate", gate);
  f("selectSound", selectSound);
}

void PriceTag::Initialise() {
  // A second run would record a grown or raised tag as the resting pose.
  if (initialised_) return;
  initialised_ = true;
  Transform* t = transform();
  baseScale = t->localScale();
  t->setRotation(Quaternion::Euler(kPitch, kYaw, kRoll));
  basePosition = t->localPosition();
  // The rise is half the local height: a tag at y 2 rises to 3.
  raisedPosition = basePosition + Vector3::up() * (basePosition.y * kRaise);
  if (label) baseColor = label->color();
}

void PriceTag::Bind(UnlockableMapItem* boundItem) {
  Initialise();
  // Set before ShowPrice, which compares the coins with the stored item's price.
  item = boundItem;
  if (boundItem) ShowPrice(boundItem->price);
}

void PriceTag::ShowPrice(int price) {
  if (!label) return;
  if (price != shownPrice) {
    label->setText(fmt::format(fmt::runtime(ui_config::map::kPriceFormat), price));
    shownPrice = price;
  }
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!progress || !item) return;
  const int coins = progress->GetCoins();
  // The colour changes only between these two values, so a label given a third colour keeps it.
  if (coins < item->price && label->color() == baseColor)
    label->setColor(shortColor);
  else if (coins >= item->price && label->color() == shortColor)
    label->setColor(baseColor);
}

void PriceTag::SetSelected(bool value) {
  // The timer counts down only while unselected; when it runs out the tag stays where the blend
  // has brought it.
  timer = kSettleSeconds;
  selected = value;
  if (value && selectSound) selectSound->Play();
}

void PriceTag::FixedUpdate() {
  if (gate && !gate->enabled()) return;
  const float delta = Time::fixedDeltaTime();
  Transform* t = transform();
  const Vector3* target = nullptr;
  if (selected) {
    t->setLocalScale(Vector3::Lerp(t->localScale(), baseScale * kSelectedScale, delta * kGrowRate));
    target = &raisedPosition;
  } else if (timer > 0.0f) {
    timer -= delta;
    t->setLocalScale(Vector3::Lerp(t->localScale(), baseScale, delta * kShrinkRate));
    target = &basePosition;
  }
  if (target) t->setLocalPosition(Vector3::Lerp(t->localPosition(), *target, delta * kMoveRate));
  if (item) ShowPrice(item->price);
}

}  // namespace trackway
