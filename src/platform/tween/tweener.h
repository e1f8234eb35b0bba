#pragma once
// A running tween: TweenBase keeps the time, loops and completion common to single tweens and sequences;
// Tweener changes named properties of one target toward (or from, or punched by) their values.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/tween/tween_parms.h"

namespace trackway {

class TweenBase : public std::enable_shared_from_this<TweenBase> {
 public:
  virtual ~TweenBase() = default;

  // One loop's length in seconds; the whole length is that times the loops (endless for -1).
  float duration() const { return duration_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  UpdateType updateType() const { return updateType_; }
  // Seconds played, loops included (the delay not counted).
  float elapsed() const { return elapsed_; }
  bool isComplete() const { return complete_; }
  bool isKilled() const { return killed_; }
  bool isPaused() const { return paused_; }
  bool isEndless() const { return loops_ < 0; }

  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  // Stops the tween where it is; it is never completed and its completion is not called.
  void Kill() { killed_ = true; }
  // Moves to a time of the whole tween (loops included) and applies it.
  void GoTo(float time);

  virtual bool HasTarget(const Object* target) const = 0;
  // False once nothing the tween changes is left.
  virtual bool TargetsAlive() const = 0;

 protected:
  TweenBase(float duration, int loops, LoopType loopType, UpdateType updateType, float delay,
            TweenCallback onComplete);
  // Applies the time t of one loop (0..duration, already turned round on a yoyo's way back) of loop index.
  virtual void ApplyAt(float t, int loop) = 0;
  void SetDuration(float seconds) { duration_ = seconds; }
  // The whole length in seconds (one loop of an endless tween).
  float span() const { return duration_ * static_cast<float>(loops_ > 1 ? loops_ : 1); }

 private:
  friend class TweenSystem;
  friend class Sequence;
  // Plays dt seconds; true when the tween completed in this step.
  bool Advance(float dt);

  float duration_;
  int loops_;
  LoopType loopType_;
  UpdateType updateType_;
  float delay_;
  float elapsed_ = 0.0f;
  bool complete_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool inSequence_ = false;
  TweenCallback onComplete_;
};

// Which way a tween goes: to its values, from them to where the properties are, punched toward them and
// back, or punched from them to where the properties are.
enum class TweenMode { To, From, Punch, PunchFrom };

class Tweener final : public TweenBase {
 public:
  // Properties the target lacks are logged and left out. A from-tween and a from-punch put their properties
  // at the start values at once.
  Tweener(Object* target, float duration, const TweenParms& parms, TweenMode mode);

  Object* target() const { return target_.get(); }
  TweenMode mode() const { return mode_; }
  bool HasProperty(const std::string& name) const;
  // Stops changing the named property (a newer tween took it over); true when none is left.
  bool RemoveProperty(const std::string& name);

  bool HasTarget(const Object* target) const override { return target && target_.get() == target; }
  bool TargetsAlive() const override { return static_cast<bool>(target_); }

 protected:
  void ApplyAt(float t, int loop) override;

 private:
  struct Prop {
    std::string name;
    TweenValue value;
    bool relative = false;
    TweenProperty access;
    TweenValue start;
    TweenValue end;
  };
  void Startup();

  Ref<Object> target_;
  TweenMode mode_;
  EaseType ease_;
  float amplitude_;
  float period_;
  std::vector<Prop> props_;
  bool started_ = false;
};

}  // namespace trackway
