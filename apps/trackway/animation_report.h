#pragma once
// What the player prints about the animated scenery: an animated obstacle firing (by the craft's entry or
// through a chain), a float driver turning its target's parameter to a new goal, a trigger playing its legacy
// animation as the craft enters, a speed setter giving its clips their speed, and a speed randomiser handing
// its animator back to speed 1 after its scattering start.
#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "run_report.h"
#include "track/scenery/scenery_aim.h"
#include "track/triggers/animation_triggers.h"
#include "track/triggers/trigger_activators.h"
#include "watched_objects.h"

namespace trackway {

class AnimationReport {
 public:
  // After each frame, with the craft's x (none while there is no craft).
  void Poll(std::optional<float> craftX) {
    using run_report_detail::Say;
    if (!craftX) return;
    x_ = *craftX;
    obstacles_.Refresh([](const AnimatedTriggerObstacle& o) { return o.Triggered; });
    for (auto& w : obstacles_.entries()) {
      const AnimatedTriggerObstacle* o = w.object;
      if (o->Triggered && !w.seen)
        Say(fmt::format("animated obstacle {} fires at x {:.1f}, its state name now {}", o->name(), x_,
                        o->StateName));
      w.seen = o->Triggered;
    }
    drivers_.Refresh([](const AnimatorFloatDriver& d) { return d.TargetValue; });
    for (auto& w : drivers_.entries()) {
      const AnimatorFloatDriver* d = w.object;
      if (d->TargetValue != w.seen)
        Say(fmt::format("float driver {} turns {}'s parameter towards {:.0f} at x {:.1f}", d->name(),
                        d->Target ? d->Target->name() : "nothing", d->TargetValue, x_));
      w.seen = d->TargetValue;
    }
    players_.Refresh([](const TriggerAnimationPlayer&) { return false; });
    for (auto& w : players_.entries()) {
      const Animation* a = w.object->Animation.get();
      const bool playing = a && a->isPlaying();
      if (playing && !w.seen)
        Say(fmt::format("trigger animation {} plays {} at x {:.1f}", w.object->name(), a->playingClip(), x_));
      w.seen = playing;
    }
    setters_.Refresh([](const AnimationSpeedSetter&) { return false; });
    for (auto& w : setters_.entries()) {
      const AnimationSpeedSetter* s = w.object;
      if (w.seen || !s->Animation || s->Animation->clips.empty()) continue;
      bool all = true;
      for (const AnimationClipInfo& clip : s->Animation->clips) all = all && clip.speed == s->Speed;
      if (!all) continue;
      w.seen = true;
      Say(fmt::format("animation speed setter {} runs its {} clips at speed {:.2f}", s->name(),
                      s->Animation->clips.size(), s->Speed));
    }
    randomizers_.Refresh([](const AnimatorSpeedRandomizer&) { return false; });
    for (auto& w : randomizers_.entries()) {
      Animator* a = w.object->Animator.get();
      if (w.seen || !a || w.object->Delay > 0.0f || a->speed() != 1.0f) continue;
      w.seen = true;
      const float time = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
      Say(fmt::format(
          "animator speed randomiser {} runs its animator at speed 1 from phase {:.2f} at x {:.1f}",
          w.object->name(), time - std::floor(time), x_));
    }
  }

 private:
  float x_ = 0.0f;
  WatchedObjects<AnimatedTriggerObstacle, bool> obstacles_;
  WatchedObjects<AnimatorFloatDriver, float> drivers_;
  WatchedObjects<TriggerAnimationPlayer, bool> players_;
  WatchedObjects<AnimationSpeedSetter, bool> setters_;
  WatchedObjects<AnimatorSpeedRandomizer, bool> randomizers_;
};

}  // namespace trackway
