#include "platform/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/tween_manager.h"

namespace trackway {

Sequence::Sequence(const SequenceParms& parms)
    : TweenBase(0.0f, parms.loops, parms.loopType, parms.updateType, 0.0f, parms.onComplete) {}

void Sequence::Append(std::shared_ptr<TweenBase> tween) { Add(length_, std::move(tween)); }

void Sequence::AppendInterval(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0f) length_ += seconds;
  SetDuration(length_);
}

void Sequence::Insert(float time, std::shared_ptr<TweenBase> tween) {
  Add(std::isfinite(time) && time > 0.0f ? time : 0.0f, std::move(tween));
}

void Sequence::Add(float start, std::shared_ptr<TweenBase> tween) {
  if (!tween || tween.get() == this) return;
  if (TweenSystem* system = TweenSystem::Current()) system->Remove(tween.get());
  tween->inSequence_ = true;
  length_ = std::max(length_, start + tween->span());
  SetDuration(length_);
  items_.push_back({start, std::move(tween), false});
}

void Sequence::Play() {
  TweenBase::Play();
  if (handedOver_) return;
  handedOver_ = true;
  if (TweenSystem* system = TweenSystem::Current()) system->Add(shared_from_this());
}

bool Sequence::HasTarget(const Object* target) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.tween->HasTarget(target); });
}

bool Sequence::TargetsAlive() const {
  return std::any_of(items_.begin(), items_.end(), [](const Item& i) { return i.tween->TargetsAlive(); });
}

void Sequence::ApplyAt(float t, int /*loop*/) {
  // Tweens not reached at this time go back to their start, latest first, and then the reached ones apply in
  // order, so that of two tweens of one property the later one that has begun decides.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->reached && t < it->start) it->tween->GoTo(0.0f);
  for (Item& item : items_) {
    if (t < item.start) continue;
    item.reached = true;
    item.tween->GoTo(std::min(t - item.start, item.tween->span()));
  }
}

}  // namespace trackway
