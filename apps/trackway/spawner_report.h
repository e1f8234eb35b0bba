#pragma once
// What the player prints about the objects that spawn from pools or place copies of prefabs: a scatter
// spawner releasing a copy (with the copies it has left), an impact finding the ground, and what each child
// placer or spawner has placed (once, after its start).
#include <fmt/format.h>

#include <cstddef>
#include <string>

#include "flow/craft/craft_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "run_report.h"
#include "track/spawners/child_placers.h"
#include "track/spawners/pooled_spawners.h"
#include "watched_objects.h"

namespace trackway {

class SpawnerReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (!craft_) craft_ = Object::FindObjectOfType<CraftController>();
    if (!craft_) return;
    x_ = craft_->transform()->position().x;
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
    SayPlaced(namedPlacers_);
    SayPlaced(plainPlacers_);
    SayPlaced(pairedPlacers_);
    SayPlaced(spawners_);
  }

 private:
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

  Ref<CraftController> craft_;
  float x_ = 0.0f;
  WatchedObjects<PooledScatterSpawner, size_t> scatters_;
  WatchedObjects<RaycastImpact, bool> impacts_;
  WatchedObjects<NamedChildPlacer, bool> namedPlacers_;
  WatchedObjects<PlainChildPlacer, bool> plainPlacers_;
  WatchedObjects<PairedChildPlacer, bool> pairedPlacers_;
  WatchedObjects<NamedChildSpawner, bool> spawners_;
};

}  // namespace trackway
