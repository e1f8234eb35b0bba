#pragma once
// What the player prints about the objects that spawn from pools or place copies of prefabs: a scatter
// spawner releasing a copy (with the copies it has left), an impact finding the ground, a spline emitter or
// emitting mover dropping a copy beside its path, a spline beam's first sway, a pattern spawner picking an
// element, running a pattern and ending it, what each child placer or spawner has placed (once, after its
// start), the child a random enabler shows, the turn a random orientation gives, where a relocator put
// itself, and the first effect a pooled spawner starts at a particle's event, the first particles a hook
// removes and the first burst a listener answers with.
#include <fmt/format.h>

#include <cstddef>
#include <string>

#include "first_acts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/line_renderer.h"
#include "run_report.h"
#include "track/spawners/child_placers.h"
#include "track/spawners/pooled_spawners.h"
#include "track/spawners/random_placement.h"
#include "track/spline/pattern_element.h"
#include "track/spline/spline_beam_emitter.h"
#include "track/spline/spline_emitter_controller.h"
#include "track/spline/spline_emitter_mover.h"
#include "track/spline/spline_pattern_spawner.h"
#include "track/visuals/particle_hooks.h"
#include "watched_craft.h"
#include "watched_objects.h"

namespace trackway {

class SpawnerReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (!craft_.Find()) return;
    x_ = craft_.x();
    scatters_.Refresh([](const PooledScatterSpawner& s) { return s.Pool.size(); });
    for (auto& w : scatters_.entries()) {
      const PooledScatterSpawner* spawner = w.object;
      // The pool shrinks by each release; a reset fills it again.
      if (spawner->Pool.size() < w.seen)
        Say(fmt::format("scatter spawner {} releases a copy at x {:.1f}, {} left", spawner->name(), x_,
                        spawner->Pool.size()));
      w.seen = spawner->Pool.size();
    }
    impacts_.Refresh([](const RaycastImpact& i) { return i.HasHit; });
    for (auto& w : impacts_.entries()) {
      const RaycastImpact* impact = w.object;
      if (impact->HasHit && !w.seen)
        Say(fmt::format("impact {} hits the ground at x {:.1f}: pinned at {:.1f}, {:.1f}, {:.1f}",
                        impact->gameObject()->name(), x_, impact->PinPosition.x, impact->PinPosition.y,
                        impact->PinPosition.z));
      w.seen = impact->HasHit;
    }
    SayDrops(emitters_);
    SayDrops(emitMovers_);
    SayFirstActs(
        beams_,
        [](const SplineBeamEmitter& b) {
          const Vector3 end = b.Beam ? b.Beam->GetPosition(1) : Vector3::zero();
          return ActSignature{end.x, end.y, end.z};
        },
        [this] { return fmt::format("x {:.1f}", x_); });
    SayPatterns();
    const auto at = [this] { return fmt::format("x {:.1f}", x_); };
    SayFirstActs(
        pooled_, [](const PooledSpawner& p) { return ActSignature{static_cast<float>(p.Next)}; }, at);
    SayFirstActs(
        hooks_, [](const ParticleHook& h) { return ActSignature{static_cast<float>(h.Caught())}; }, at);
    SayFirstActs(
        listeners_,
        [](const ParticleEventListener& l) { return ActSignature{static_cast<float>(l.Bursts())}; }, at);
    SayRandomPlacements();
    SayPlaced(namedPlacers_);
    SayPlaced(plainPlacers_);
    SayPlaced(pairedPlacers_);
    SayPlaced(spawners_);
  }

 private:
  // A pattern spawner's phases: the element picked after a pause, the pattern it runs, and its end.
  void SayPatterns() {
    patterns_.Refresh([](const SplinePatternSpawner& p) { return p.Phase; });
    for (auto& w : patterns_.entries()) {
      const SplinePatternSpawner* p = w.object;
      if (p->Phase == w.seen) continue;
      const std::string element = p->Current ? p->Current->name() : "none";
      if (p->Phase == SplinePatternSpawner::kChoose)
        run_report_detail::Say(
            fmt::format("pattern spawner {} picks {} at x {:.1f}", p->name(), element, x_));
      else if (p->Phase == SplinePatternSpawner::kRun)
        run_report_detail::Say(fmt::format("pattern spawner {} runs a kind {} pattern of {} at x {:.1f}",
                                           p->name(), p->ChosenKind, element, x_));
      else if (w.seen == SplinePatternSpawner::kRun)
        run_report_detail::Say(
            fmt::format("pattern spawner {} ends its pattern of {} at x {:.1f}", p->name(), element, x_));
      w.seen = p->Phase;
    }
  }

  // Each drop of a copy from an emitter's pool (a reset fills the pool again).
  template <class T>
  void SayDrops(WatchedObjects<T, int>& list) {
    list.Refresh([](const T& e) { return e.Pool.size(); });
    for (auto& w : list.entries()) {
      const int left = w.object->Pool.size();
      if (left < w.seen)
        run_report_detail::Say(
            fmt::format("{} {} drops a copy at x {:.1f}, {} left", T::kTypeName, w.object->name(), x_, left));
      w.seen = left;
    }
  }

  // What each random placement chose at its start, once it has.
  void SayRandomPlacements() {
    using run_report_detail::Say;
    enablers_.Refresh([](const RandomChildEnabler&) { return false; });
    for (auto& w : enablers_.entries()) {
      const GameObject* parent = w.object->Parent.get();
      if (w.seen || !parent) continue;
      const Transform* p = parent->transform();
      for (int i = 0; i < p->childCount(); ++i)
        if (p->GetChild(i)->gameObject()->activeSelf()) {
          w.seen = true;
          Say(fmt::format("random child enabler {} shows {} of {}", w.object->name(),
                          p->GetChild(i)->gameObject()->name(), p->childCount()));
        }
    }
    orientations_.Refresh([](const RandomOrientation&) { return false; });
    for (auto& w : orientations_.entries()) {
      const RandomOrientation* o = w.object;
      if (w.seen || !o->ShowObject || !o->ShowObject->activeSelf() || !o->Target) continue;
      w.seen = true;
      Say(fmt::format("random orientation {} turns {} to yaw {:.0f} and shows {}", o->name(),
                      o->Target->name(), o->Target->transform()->eulerAngles().y, o->ShowObject->name()));
    }
    relocators_.Refresh([](const RandomRelocator& r) { return r.transform()->position(); });
    for (auto& w : relocators_.entries()) {
      const Vector3 at = w.object->transform()->position();
      if (at == w.seen) continue;
      w.seen = at;
      Say(fmt::format("relocator {} moves itself to {:.1f}, {:.1f}, {:.1f}", w.object->name(), at.x, at.y,
                      at.z));
    }
  }

  // The children of each placer, named once it has placed them.
  template <class T>
  void SayPlaced(WatchedObjects<T, bool>& list) {
    list.Refresh([](const T&) { return false; });
    for (auto& w : list.entries()) {
      const Transform* t = w.object->transform();
      if (w.seen || t->childCount() == 0) continue;
      w.seen = true;
      std::string names;
      for (int i = 0; i < t->childCount(); ++i)
        names += fmt::format("{}{}", i ? ", " : "", t->GetChild(i)->gameObject()->name());
      run_report_detail::Say(fmt::format("{} {} placed {} children: {}", T::kTypeName, w.object->name(),
                                         t->childCount(), names));
    }
  }

  WatchedCraft craft_;
  float x_ = 0.0f;
  WatchedObjects<PooledScatterSpawner, size_t> scatters_;
  WatchedObjects<RaycastImpact, bool> impacts_;
  WatchedObjects<SplinePatternSpawner, int> patterns_;
  WatchedObjects<PooledSpawner, FirstActSeen> pooled_;
  WatchedObjects<ParticleHook, FirstActSeen> hooks_;
  WatchedObjects<ParticleEventListener, FirstActSeen> listeners_;
  WatchedObjects<SplineEmitterController, int> emitters_;
  WatchedObjects<SplineEmitterMover, int> emitMovers_;
  WatchedObjects<SplineBeamEmitter, FirstActSeen> beams_;
  WatchedObjects<RandomChildEnabler, bool> enablers_;
  WatchedObjects<RandomOrientation, bool> orientations_;
  WatchedObjects<RandomRelocator, Vector3> relocators_;
  WatchedObjects<NamedChildPlacer, bool> namedPlacers_;
  WatchedObjects<PlainChildPlacer, bool> plainPlacers_;
  WatchedObjects<PairedChildPlacer, bool> pairedPlacers_;
  WatchedObjects<NamedChildSpawner, bool> spawners_;
};

}  // namespace trackway
