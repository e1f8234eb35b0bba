#pragma once
// What the player prints about the objects that find the ground below them: a drop snapper landing (with
// the height it came down to and what it switched on), a glider settling just above the ground it probed,
// and a shadow marker laying its marker on the ground and taking it away again when the run stops.
#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "run_report.h"
#include "track/scenery/ground_drop_snapper.h"
#include "track/scenery/ground_glider.h"
#include "track/visuals/ground_shadow_marker.h"
#include "watched_objects.h"

namespace trackway {

class GroundReport {
 public:
  // After each frame, with the craft's x (none while there is no craft).
  void Poll(std::optional<float> craftX) {
    using run_report_detail::Say;
    if (!craftX) return;
    x_ = *craftX;
    snappers_.Refresh([](const GroundDropSnapper&) { return false; });
    for (auto& w : snappers_.entries()) {
      const GroundDropSnapper* s = w.object;
      const bool landed = s->LandedObject ? s->LandedObject->activeSelf()
                                          : s->LandedBehaviour && s->LandedBehaviour->enabled();
      if (landed && !w.seen)
        Say(fmt::format("drop snapper {} lands at height {:.1f} at x {:.1f} and shows {}", s->name(),
                        s->transform()->position().y, x_,
                        s->LandedObject ? s->LandedObject->name() : "nothing"));
      w.seen = landed;
    }
    gliders_.Refresh([](const GroundGlider&) { return false; });
    for (auto& w : gliders_.entries()) {
      const GroundGlider* g = w.object;
      const Vector3 at = g->transform()->position();
      if (w.seen || g->GroundTarget == Vector3::zero() || std::fabs(at.y - g->GroundTarget.y) > kSettled)
        continue;
      w.seen = true;
      Say(fmt::format("ground glider {} settles at height {:.1f}, just above the ground, at x {:.1f}",
                      g->name(), g->GroundTarget.y, x_));
    }
    markers_.Refresh([](const GroundShadowMarker&) { return false; });
    for (auto& w : markers_.entries()) {
      const GroundShadowMarker* m = w.object;
      if (!m->Marker) continue;
      const bool shown = m->Marker->activeSelf() && m->MarkerRenderer && m->MarkerRenderer->enabled();
      if (shown != w.seen) {
        const Vector3 at = m->Marker->transform()->position();
        if (shown)
          Say(fmt::format("shadow marker {} lays {} on the ground at {:.1f}, {:.1f}, {:.1f} at x {:.1f}",
                          m->name(), m->Marker->name(), at.x, at.y, at.z, x_));
        else
          Say(fmt::format("shadow marker {} takes {} away at x {:.1f}", m->name(), m->Marker->name(), x_));
      }
      w.seen = shown;
    }
  }

 private:
  static constexpr float kSettled = 0.05f;  // how near its ground point a glider has settled

  float x_ = 0.0f;
  WatchedObjects<GroundDropSnapper, bool> snappers_;
  WatchedObjects<GroundGlider, bool> gliders_;
  WatchedObjects<GroundShadowMarker, bool> markers_;
};

}  // namespace trackway
