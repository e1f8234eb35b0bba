#pragma once
// What the player prints about the switches beside the track, one line when each acts: a height switch or a
// child audio switch turning its target on or off as the craft comes down near or rises clear of its height,
// an object switching itself off once its delay has run out, a blinker starting and stopping its lamp as
// the craft enters and leaves its zone, a zone letting its bodies fall as the craft enters it, and a zone
// showing the hidden objects it names; and an object kept across scene loads.
#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "flow/screens/scene_switches.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "run_report.h"
#include "track/triggers/trigger_activators.h"
#include "watched_craft.h"
#include "watched_objects.h"

namespace trackway {

class SwitchReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (!craft_.Find()) return;
    x_ = craft_.x();
    const float y = craft_->transform()->position().y;
    heights_.Refresh([](const HeightSwitch&) { return false; });
    for (auto& w : heights_.entries()) {
      const HeightSwitch* s = w.object;
      if (s->On != w.seen)
        Say(fmt::format("height switch {} turns {} {} at x {:.1f}, height {:.1f}", s->name(),
                        s->Target ? s->Target->name() : "nothing", s->On ? "on" : "off", x_, y));
      w.seen = s->On;
    }
    audioSwitches_.Refresh([](const ChildAudioSwitch&) { return false; });
    for (auto& w : audioSwitches_.entries()) {
      const ChildAudioSwitch* s = w.object;
      if (s->On != w.seen)
        Say(fmt::format("audio switch {} turns its light {} with its sound at x {:.1f}, height {:.1f}",
                        s->name(), s->On ? "on" : "off", x_, y));
      w.seen = s->On;
    }
    blinkers_.Refresh([](const SineBlinker&) { return false; });
    for (auto& w : blinkers_.entries()) {
      const SineBlinker* b = w.object;
      if (b->Blinking != w.seen)
        Say(fmt::format("blinker {} {} {} at x {:.1f}", b->name(), b->Blinking ? "starts" : "stops",
                        b->Target ? b->Target->name() : "nothing", x_));
      w.seen = b->Blinking;
    }
    releases_.Refresh([](const KinematicOnTag&) { return false; });
    for (auto& w : releases_.entries()) {
      int released = 0;
      for (const Ref<Rigidbody>& body : w.object->Bodies)
        if (body && !body->isKinematic()) ++released;
      if (w.seen || released == 0) continue;
      w.seen = true;
      Say(fmt::format("zone {} lets {} of {} bodies fall at x {:.1f}", w.object->name(), released,
                      w.object->Bodies.size(), x_));
    }
    activations_.Refresh([](const TagActivationTrigger& t) { return ActiveTargets(t).second; });
    for (auto& w : activations_.entries()) {
      const auto [names, active] = ActiveTargets(*w.object);
      if (active > w.seen)
        Say(fmt::format("tag activation {} shows {} at x {:.1f}", w.object->name(), names, x_));
      w.seen = active;
    }
    persistents_.Refresh([](const PersistentObject&) { return false; });
    for (auto& w : persistents_.entries()) {
      const Scene* scene = w.object->gameObject()->scene();
      if (w.seen || !scene || scene->name() != kKeptScene) continue;
      w.seen = true;
      Say(fmt::format("persistent object {} is kept across scene loads{}", w.object->name(),
                      PersistentObject::Instance() == w.object ? ", the one published" : ""));
    }
    // An object that switches itself off leaves the active objects: it is kept here until it has.
    if (autoDisables_.Refresh([](const AutoDisable&) { return true; }))
      for (auto& w : autoDisables_.entries())
        if (w.firstSeen) counting_.emplace_back(w.object);
    std::erase_if(counting_, [this](const Ref<AutoDisable>& ref) {
      const AutoDisable* a = ref.get();
      if (!a) return true;
      if (a->gameObject()->activeSelf()) return false;
      run_report_detail::Say(fmt::format("{} switches itself off at x {:.1f} after {:.1f} s",
                                         a->gameObject()->name(), x_, a->Delay));
      return true;
    });
  }

 private:
  // The name of the engine's scene of the objects kept across scene loads.
  static constexpr const char* kKeptScene = "DontDestroyOnLoad";

  // The names of a trigger's active targets and how many they are.
  static std::pair<std::string, int> ActiveTargets(const TagActivationTrigger& t) {
    std::string names;
    int active = 0;
    for (const Ref<Component>& target : t.Targets) {
      if (!target || !target->gameObject()->activeSelf()) continue;
      names += (active++ ? ", " : "") + target->gameObject()->name();
    }
    return {names, active};
  }

  WatchedCraft craft_;
  float x_ = 0.0f;
  WatchedObjects<HeightSwitch, bool> heights_;
  WatchedObjects<ChildAudioSwitch, bool> audioSwitches_;
  WatchedObjects<AutoDisable, bool> autoDisables_;
  WatchedObjects<SineBlinker, bool> blinkers_;
  WatchedObjects<KinematicOnTag, bool> releases_;
  WatchedObjects<TagActivationTrigger, int> activations_;
  WatchedObjects<PersistentObject, bool> persistents_;
  std::vector<Ref<AutoDisable>> counting_;
};

}  // namespace trackway
