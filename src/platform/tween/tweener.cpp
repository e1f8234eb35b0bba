/*
 * Plays tweens in three stages: Advance spends the step on the delay and then on the elapsed time,
 * GoTo turns that time into a loop and a time within it, and ApplyAt eases the time and writes the
 * properties. Start and end values are fixed once by Startup, at the first apply, or in the
 * constructor for tweens that begin at given values. Advance only reports completion; it does not
 * call the completion itself.
 */
#include "platform/tween/tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/math/mathf.h"

namespace trackway {

namespace {
// Negative, infinite and NaN times count as 0, so they can't spread into elapsed times or values.
float SafeSeconds(float s) { return std::isfinite(s) && s > 0.0f ? s : 0.0f; }
}  // namespace

TweenBase::TweenBase(float duration, int loops, LoopType loopType, UpdateType updateType, float delay,
                     TweenCallback onComplete)
    : duration_(SafeSeconds(duration)),
      loops_(loops < 0 ? -1 : std::max(loops, 1)),
      loopType_(loopType),
      updateType_(updateType),
      delay_(SafeSeconds(delay)),
      onComplete_(std::move(onComplete)) {}

// With a duration of 2 and 3 loops, time 5 is loop 2 at t 1. Time 6 would be the start of a fourth
// loop, so it is held at loop 2 with t 2, the end of the last one.
void TweenBase::GoTo(float time) {
  time = SafeSeconds(time);
  int loop = 0;
  float t = duration_;
  if (duration_ > 0.0f) {
    const double cycles = std::floor(static_cast<double>(time) / static_cast<double>(duration_));
    loop = Mathf::SaturateToInt(cycles);
    t = time - static_cast<float>(cycles) * duration_;
    if (!isEndless() && loop >= loops_) {
      loop = loops_ - 1;
      t = duration_;
    }
  } else if (!isEndless()) {
    loop = loops_ - 1;
  }
  // An odd loop runs backwards, so a yoyo of two loops finishes at t 0, back at its start.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = duration_ - t;
  ApplyAt(t, loop);
}

bool TweenBase::Advance(float dt) {
  if (killed_ || complete_ || paused_) return false;
  dt = SafeSeconds(dt);
  if (delay_ > 0.0f) {
    // What the delay doesn't use is played in the same step: with 0.3 left and a dt of 0.5, the
    // tween moves 0.2.
    const float used = std::min(delay_, dt);
    delay_ -= used;
    dt -= used;
    // Nothing is applied during the delay, so a To tween reads its start values only when the
    // delay is over.
    if (delay_ > 0.0f) return false;
  }
  elapsed_ += dt;
  if (!isEndless() && elapsed_ >= span()) {
    // Held at the span so that the last apply lands on the end value however long the step was.
    elapsed_ = span();
    GoTo(elapsed_);
    complete_ = true;
    return true;
  }
  GoTo(elapsed_);
  return false;
}

Tweener::Tweener(Object* target, float duration, const TweenParms& parms, TweenMode mode)
    : TweenBase(duration, parms.loops, parms.loopType, parms.updateType, parms.delay, parms.onComplete),
      target_(target),
      mode_(mode),
      ease_(parms.ease),
      amplitude_(parms.amplitude),
      period_(parms.period) {
  for (const TweenPropertyTarget& p : parms.props) {
    TweenProperty access = ResolveTweenProperty(target, p.name);
    if (!access) {
      Debug::LogWarning("tween: {} has no property \"{}\"", target ? target->name() : "null", p.name);
      continue;
    }
    // Checked once here, since the arithmetic and the setters pass over mismatched kinds silently.
    if (access.get().index() != p.value.index()) {
      Debug::LogWarning("tween: the value for \"{}\" of {} is of another kind", p.name, target->name());
      continue;
    }
    props_.push_back({p.name, p.value, p.relative, std::move(access), {}, {}});
  }
  if (mode_ == TweenMode::From || mode_ == TweenMode::PunchFrom) {
    // Startup must come before the writes: it reads the present values as the end. Reading them
    // all first also matters when two properties affect each other, such as position and
    // localPosition.
    Startup();
    for (Prop& p : props_) p.access.set(p.start);
  }
}

bool Tweener::HasProperty(const std::string& name) const {
  return std::any_of(props_.begin(), props_.end(), [&](const Prop& p) { return p.name == name; });
}

bool Tweener::RemoveProperty(const std::string& name) {
  std::erase_if(props_, [&](const Prop& p) { return p.name == name; });
  return props_.empty();
}

void Tweener::Startup() {
  started_ = true;
  for (Prop& p : props_) {
    const TweenValue now = p.access.get();
    // With the property at 10 and a relative value of 5, a To tween runs from 10 to 15 and a From
    // tween from 15 to 10.
    const TweenValue given = p.relative ? TweenAdd(now, p.value) : p.value;
    const bool fromGiven = mode_ == TweenMode::From || mode_ == TweenMode::PunchFrom;
    p.start = fromGiven ? given : now;
    p.end = fromGiven ? now : given;
  }
}

void Tweener::ApplyAt(float t, int loop) {
  // The accessors hold raw pointers, so nothing below may run once the target is gone.
  if (!target_) return;
  if (!started_) Startup();
  const float share = duration() > 0.0f ? t / duration() : 1.0f;
  for (Prop& p : props_) {
    TweenValue v;
    switch (mode_) {
      case TweenMode::To:
      case TweenMode::From:
        v = TweenLerp(p.start, p.end, Ease::Evaluate(ease_, share, amplitude_, period_));
        // Each finished loop adds the whole change: from 0 to 10, halfway through loop 2 with a
        // linear ease, gives 5 + 10 × 2 = 25.
        if (loopType() == LoopType::Incremental && loop > 0)
          v = TweenOffset(v, TweenSub(p.end, p.start), static_cast<float>(loop));
        break;
      case TweenMode::Punch:
        v = TweenOffset(p.start, TweenSub(p.end, p.start), Ease::Punch(share, amplitude_, period_));
        break;
      case TweenMode::PunchFrom:
        // Measured from the end value, with the change pointing back to the start.
        v = TweenOffset(p.end, TweenSub(p.start, p.end), Ease::PunchFrom(share, amplitude_, period_));
        break;
    }
    p.access.set(v);
  }
}

}  // namespace trackway
