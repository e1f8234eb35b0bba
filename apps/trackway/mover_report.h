#pragma once
// What the player prints about the objects that move along splines of their own or that follow the run:
// an oncoming drifter each time it shows up ahead (in which lane), a walker setting off along its spline
// (and whether its sound plays), a speed relay driving its target with the run's speed and letting it go at
// the run's end, the runner's mesh window swelling its mesh and letting it go, and an object shifted for
// the level it stands in.
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/spline/spline_mesh_builder.h"
#include "run_report.h"
#include "track/pickups/pickup.h"
#include "track/pickups/tweened_collectible.h"
#include "track/scenery/spline_drifter.h"
#include "track/spline/level_offset_adjuster.h"
#include "track/spline/run_speed_relay.h"
#include "track/spline/spline_walker_with_sound.h"
#include "track/track_config.h"
#include "track/visuals/runner_mesh_window.h"
#include "watched_craft.h"
#include "watched_objects.h"

namespace trackway {

class MoverReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    if (!craft_.Find()) return;
    x_ = craft_.x();
    PollDrifters();
    walkers_.Refresh([](const SplineWalkerWithSound& w) { return w.Fraction; });
    for (auto& w : walkers_.entries()) {
      const SplineWalkerWithSound* walker = w.object;
      if (w.seen < 0.0f || walker->Fraction == w.seen) continue;
      w.seen = kSaid;
      const auto* sound = walker->GetComponent<AudioSource>();
      Say(fmt::format("spline walker {} sets off along {} at x {:.1f}, its sound {}", walker->name(),
                      walker->Spline ? walker->Spline->name() : "nothing", x_,
                      sound && sound->isPlaying() ? "playing" : "silent"));
    }
    relays_.Refresh([](const RunSpeedRelay&) { return kRelayIdle; });
    for (auto& w : relays_.entries()) {
      const RunSpeedRelay* relay = w.object;
      const float* value = TargetValue(*relay);
      if (!value) continue;
      const bool driving = *value != 0.0f;
      if (driving && w.seen == kRelayIdle) {
        w.seen = kRelayDriving;
        Say(fmt::format("speed relay {} drives {}'s {} at {:.1f} at x {:.1f}", relay->name(),
                        relay->Target->name(), relay->TargetField, *value, x_));
      } else if (!driving && w.seen == kRelayDriving) {
        w.seen = kRelayReleased;
        Say(fmt::format("speed relay {} sets {}'s {} back to 0 at x {:.1f}", relay->name(),
                        relay->Target->name(), relay->TargetField, x_));
      }
    }
    meshWindows_.Refresh([](const RunnerMeshWindow&) { return false; });
    for (auto& w : meshWindows_.entries()) {
      const RunnerMeshWindow* window = w.object;
      if (window->Inside == w.seen || !window->MeshBuilder) continue;
      w.seen = window->Inside;
      Say(fmt::format("runner mesh window {} {} {} at x {:.1f}, {} rebuilds", window->name(),
                      window->Inside ? "swells" : "lets go of", window->MeshBuilder->name(), x_,
                      window->MeshBuilder->refreshCount()));
    }
    PollScatterers();
    offsets_.Refresh([](const LevelOffsetAdjuster&) { return false; });
    for (auto& w : offsets_.entries()) {
      const LevelOffsetAdjuster* a = w.object;
      if (w.seen || !a->Other) continue;
      const Vector3 placed{track_config::kOffsetOtherX, track_config::kOffsetOtherY,
                           track_config::kOffsetOtherZ};
      const Vector3 other = a->Other->localPosition();
      if (Vector3::Distance(other, placed) > kSamePlace) continue;
      w.seen = true;
      Say(fmt::format(
          "level offset adjuster {} shifts itself to local x {:.1f} and {} to {:.2f}, {:.2f}, {:.2f}",
          a->name(), a->transform()->localPosition().x, a->Other->name(), other.x, other.y, other.z));
    }
  }

 private:
  static constexpr float kSaid = -1.0f;  // a walker's setting off was told
  static constexpr int kRelayIdle = 0;
  static constexpr int kRelayDriving = 1;
  static constexpr int kRelayReleased = 2;
  static constexpr float kSamePlace = 0.001f;

  // The copies a scatterer was seen to have flown and landed.
  struct ScatterSeen {
    int flown = 0;
    int landed = 0;
  };

  // What is seen of a drifter: its fraction at the last frame, and a reappearance waiting for its lane.
  struct DrifterSeen {
    float fraction = 0.0f;
    bool pending = false;
  };

  // A drifter drifts back along its spline: its fraction moving forward means it was placed ahead again,
  // and its lane is drawn on its next update.
  void PollDrifters() {
    drifters_.Refresh([](const SplineDrifter& d) { return DrifterSeen{d.Fraction, false}; });
    for (auto& w : drifters_.entries()) {
      const SplineDrifter* d = w.object;
      if (d->Fraction > w.seen.fraction) w.seen.pending = true;
      w.seen.fraction = d->Fraction;
      if (!w.seen.pending || !d->LanePlaced) continue;
      w.seen.pending = false;
      run_report_detail::Say(
          fmt::format("drifter {} shows up ahead in lane {} at x {:.1f}, drifting at {:.1f}", d->name(),
                      d->Lane, x_, d->Speed));
    }
  }

  // A scatterer's copies fly under the game state's object, hidden until they land.
  void PollScatterers() {
    scatterers_.Refresh([](const TweenedCollectible&) { return ScatterSeen{}; });
    // Without a scatterer there is nothing to report, and the level's pickups are not walked.
    const GameState* state = GameState::Instance();
    if (!state || scatterers_.entries().empty()) return;
    int flying = 0;
    int landed = 0;
    for (const Pickup* p : state->GetComponentsInChildren<Pickup>(false)) {
      if (!p->SpawnedAtRunTime) continue;
      ++(p->Hidden ? flying : landed);
    }
    for (auto& w : scatterers_.entries()) {
      if (flying + landed > w.seen.flown)
        run_report_detail::Say(fmt::format("tweened collectible {} flies {} out of the craft at x {:.1f}",
                                           w.object->name(), Copies(flying + landed - w.seen.flown), x_));
      if (landed > w.seen.landed)
        run_report_detail::Say(fmt::format("tweened collectible {}: {} landed as pickups on the track",
                                           w.object->name(), Copies(landed)));
      w.seen = {std::max(w.seen.flown, flying + landed), std::max(w.seen.landed, landed)};
    }
  }

  // "1 copy", "2 copies".
  static std::string Copies(int n) { return fmt::format("{} {}", n, n == 1 ? "copy" : "copies"); }

  // The float setting a relay writes, when its target has one of that name.
  static const float* TargetValue(const RunSpeedRelay& relay) {
    if (!relay.Target) return nullptr;
    Fields finder = Fields::Finder(relay.TargetField.c_str());
    relay.Target->Reflect(finder);
    return finder.found<float>();
  }

  WatchedCraft craft_;
  float x_ = 0.0f;
  WatchedObjects<SplineDrifter, DrifterSeen> drifters_;
  WatchedObjects<SplineWalkerWithSound, float> walkers_;
  WatchedObjects<RunSpeedRelay, int> relays_;
  WatchedObjects<RunnerMeshWindow, bool> meshWindows_;
  WatchedObjects<LevelOffsetAdjuster, bool> offsets_;
  WatchedObjects<TweenedCollectible, ScatterSeen> scatterers_;
};

}  // namespace trackway
