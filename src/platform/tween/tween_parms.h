#pragma once
// How a tween runs: the properties it changes, its ease, loops, update type, delay and completion call.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_property.h"

namespace trackway {

// What a loop does at its end: start again, run back (a yoyo: forth and back is two loops), or start again
// from where it ended.
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
// When a tween advances: with the scaled time after Update, after LateUpdate, in each fixed step, or with the
// real time after Update, so that it runs on while the time scale is 0.
enum class UpdateType { Update = 0, LateUpdate = 1, FixedUpdate = 2, TimeScaleIndependentUpdate = 3 };

// A completion call; with an owner it is skipped once the owner is gone.
struct TweenCallback {
  std::function<void()> fn;
  Ref<Object> owner;
  bool guarded = false;
  explicit operator bool() const { return static_cast<bool>(fn); }
  void operator()() const {
    if (fn && (!guarded || owner)) fn();
  }
};

struct TweenPropertyTarget {
  std::string name;
  TweenValue value;
  bool relative = false;
};

class TweenParms {
 public:
  // A property and its end value (with relative, the change from where it starts; for a from-tween the
  // start value, or the change to it).
  TweenParms& Prop(std::string name, TweenValue value, bool relative = false) {
    props.push_back({std::move(name), std::move(value), relative});
    return *this;
  }
  // The ease; amplitude and period shape the elastic eases and the punches.
  TweenParms& SetEase(EaseType type, float amplitude = Ease::kDefaultAmplitude,
                      float period = Ease::kDefaultPeriod) {
    ease = type;
    this->amplitude = amplitude;
    this->period = period;
    return *this;
  }
  // loops -1: endless; 0 or 1: once.
  TweenParms& SetLoops(int count, LoopType type = LoopType::Restart) {
    loops = count;
    loopType = type;
    return *this;
  }
  TweenParms& SetUpdateType(UpdateType type) {
    updateType = type;
    return *this;
  }
  TweenParms& SetDelay(float seconds) {
    delay = seconds;
    return *this;
  }
  TweenParms& OnComplete(std::function<void()> fn) {
    onComplete = TweenCallback{std::move(fn), nullptr, false};
    return *this;
  }
  TweenParms& OnComplete(Object* owner, std::function<void()> fn) {
    onComplete = TweenCallback{std::move(fn), owner, true};
    return *this;
  }

  std::vector<TweenPropertyTarget> props;
  EaseType ease = EaseType::EaseOutQuad;
  float amplitude = Ease::kDefaultAmplitude;
  float period = Ease::kDefaultPeriod;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  UpdateType updateType = UpdateType::Update;
  float delay = 0.0f;
  TweenCallback onComplete;
};

// How a sequence runs: its loops, update type and completion call.
class SequenceParms {
 public:
  SequenceParms& SetLoops(int count, LoopType type = LoopType::Restart) {
    loops = count;
    loopType = type;
    return *this;
  }
  SequenceParms& SetUpdateType(UpdateType type) {
    updateType = type;
    return *this;
  }
  SequenceParms& OnComplete(std::function<void()> fn) {
    onComplete = TweenCallback{std::move(fn), nullptr, false};
    return *this;
  }
  SequenceParms& OnComplete(Object* owner, std::function<void()> fn) {
    onComplete = TweenCallback{std::move(fn), owner, true};
    return *this;
  }

  int loops = 1;
  LoopType loopType = LoopType::Restart;
  UpdateType updateType = UpdateType::Update;
  TweenCallback onComplete;
};

}  // namespace trackway
