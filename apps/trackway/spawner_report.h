#pragma once
// What the player prints about the objects that spawn from pools: a scatter spawner releasing a copy (with
// the copies it has left) and an impact finding the ground.
#include <fmt/format.h>

#include <cstddef>

#include "flow/craft/craft_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "run_report.h"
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
  }

 private:
  Ref<CraftController> craft_;
  float x_ = 0.0f;
  WatchedObjects<PooledScatterSpawner, size_t> scatters_;
  WatchedObjects<RaycastImpact, bool> impacts_;
};

}  // namespace trackway
