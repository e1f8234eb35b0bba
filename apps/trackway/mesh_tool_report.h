#pragma once
// What the player prints about the objects that build their meshes: a mesh merger (how many meshes it merged
// into how many, one per material) and a theme loader (the theme object it made and where it put it) as the
// level starts, and a slow-motion mesh showing over its stretch of the track while slow motion is on and
// hiding again after.
#include <fmt/format.h>

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/spline/spline_mesh_builder.h"
#include "run_report.h"
#include "track/visuals/child_mesh_merger.h"
#include "track/visuals/slow_motion_mesh_effect.h"
#include "track/visuals/theme_material_loader.h"
#include "watched_objects.h"

namespace trackway {

class MeshToolReport {
 public:
  // After each frame, with the craft's x (none while there is no craft).
  void Poll(std::optional<float> craftX) {
    using run_report_detail::Say;
    mergers_.Refresh([](const ChildMeshMerger&) { return false; });
    for (auto& w : mergers_.entries()) {
      const ChildMeshMerger* m = w.object;
      if (w.seen || m->Table.empty()) continue;
      w.seen = true;
      size_t meshes = 0;
      for (const auto& entry : m->Table) meshes += entry.instances.size();
      Say(fmt::format("mesh merger {} merges {} meshes into {}, one per material", m->name(), meshes,
                      m->Table.size()));
    }
    // A loader makes its object as it wakes and snaps it at its start: it is told a frame after it is found.
    themes_.Refresh([](const ThemeMaterialLoader&) { return kFound; });
    for (auto& w : themes_.entries()) {
      const ThemeMaterialLoader* t = w.object;
      if (w.seen == kFound) {
        w.seen = kStarted;
        continue;
      }
      if (w.seen == kSaid || !t->Instance) continue;
      w.seen = kSaid;
      const Vector3 at = t->Instance->transform()->position();
      Say(fmt::format("theme loader {} makes {} at {:.1f}, {:.1f}, {:.1f}", t->name(), t->Instance->name(),
                      at.x, at.y, at.z));
    }
    if (!craftX) return;
    const float x = *craftX;
    slowMeshes_.Refresh([](const SlowMotionMeshEffect&) { return false; });
    for (auto& w : slowMeshes_.entries()) {
      const SlowMotionMeshEffect* m = w.object;
      const bool shown = m->Renderer && m->Renderer->enabled();
      if (shown && !w.seen && m->Builder)
        Say(fmt::format("slow motion mesh {} shows over {:.2f} to {:.2f} of the track at x {:.1f}", m->name(),
                        m->Builder->FromFraction, m->Builder->ToFraction, x));
      else if (!shown && w.seen)
        Say(fmt::format("slow motion mesh {} hides at x {:.1f}", m->name(), x));
      w.seen = shown;
    }
  }

 private:
  // What the report has seen of a theme loader.
  static constexpr int kFound = 0;
  static constexpr int kStarted = 1;
  static constexpr int kSaid = 2;

  WatchedObjects<ChildMeshMerger, bool> mergers_;
  WatchedObjects<ThemeMaterialLoader, int> themes_;
  WatchedObjects<SlowMotionMeshEffect, bool> slowMeshes_;
};

}  // namespace trackway
