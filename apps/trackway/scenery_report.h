#pragma once
// What the player prints about the level's look and the objects beside the track, one line when each acts:
// the fog the level applies and every later fog change once it has settled, a fog zone entered, a colour
// zone's palette pick, a far-clip zone's ease, a camera zone handing the camera its view point, a shake of
// the main camera, a collectible taken with the variant it shows, and the lane traffic: a vehicle driving in
// ahead of the runner and one the runner has left behind, and a camera effect of the view switched on or
// off. Of the sounds: a mixer zone moving the mix to its
// snapshot, a sound zone playing its sound, an event sound player playing its sound, a Doppler level set on
// the sources of its object, and a side-push surface the craft rides onto, with the rider's lean.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "flow/audio/sound_components.h"
#include "flow/camera/camera_group.h"
#include "flow/camera/camera_shake.h"
#include "flow/craft/rider.h"
#include "flow/flow_config.h"
#include "flow/run/run_stats.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "run_report.h"
#include "track/pickups/random_variant_collectible.h"
#include "track/spline/lane_traffic_vehicle.h"
#include "track/triggers/environment_zones.h"
#include "track/triggers/fog_blend_zone.h"
#include "track/triggers/formation_activator.h"
#include "track/triggers/spline_window_object.h"
#include "track/triggers/track_window_activator.h"
#include "watched_craft.h"
#include "watched_objects.h"

namespace trackway {

class SceneryReport {
 public:
  // After each frame.
  void Poll() {
    if (!craft_.Find()) return;
    x_ = craft_.x();
    bool blending = PollZones();
    PollFog(blending);
    PollTraffic();
    PollShakeAndCollectibles();
    PollWindows();
    PollSoundZones();
    PollSidePush();
    PollCameraEffects();
  }

 private:
  struct ZoneSeen {
    bool fired = false;
  };
  struct VehicleSeen {
    bool waiting = true;
    bool shown = false;
  };

  // The zones' own lines; true while a zone's blend still changes the fog.
  bool PollZones() {
    using run_report_detail::Say;
    bool blending = false;
    fogZones_.Refresh([](const FogBlendZone&) { return ZoneSeen{}; });
    for (auto& w : fogZones_.entries()) {
      const FogBlendZone* zone = w.object;
      if (zone->Triggered && !w.seen.fired)
        Say(fmt::format("fog zone {} entered at x {:.1f}: fog end to {:.0f} over {:.1f} s", zone->name(), x_,
                        zone->FogEnd, zone->Duration));
      w.seen.fired = zone->Triggered;
      blending = blending || zone->TimeLeft > 0.0f;
    }
    colourZones_.Refresh([](const EnvironmentColorZone&) { return ZoneSeen{}; });
    for (auto& w : colourZones_.entries()) {
      const EnvironmentColorZone* zone = w.object;
      const bool fired = zone->Timer > 0.0f;
      if (fired && !w.seen.fired)
        Say(fmt::format("colour zone {} entered at x {:.1f}: palette entry {} of {}", zone->name(), x_,
                        zone->SelectedIndex + 1, zone->Palette.size()));
      w.seen.fired = fired;
      blending = blending || fired;
    }
    clipZones_.Refresh([](const FarClipZone&) { return ZoneSeen{}; });
    for (auto& w : clipZones_.entries()) {
      const FarClipZone* zone = w.object;
      const bool fired = zone->StartFarClip > 0.0f;
      if (fired && !w.seen.fired)
        Say(fmt::format("far clip zone {} entered at x {:.1f}: far clip {:.0f} to {:.0f}", zone->name(), x_,
                        zone->StartFarClip, zone->TargetFarClip));
      w.seen.fired = fired;
    }
    cameraZones_.Refresh([](const CameraSetupZone&) { return ZoneSeen{}; });
    for (auto& w : cameraZones_.entries()) {
      const CameraSetupZone* zone = w.object;
      // The zone keeps the view point the camera gave back while the player is inside it.
      const bool fired = zone->ViewPoint != zone->InitialViewPoint;
      if (fired && !w.seen.fired && zone->InitialViewPoint)
        Say(fmt::format("camera zone {} entered at x {:.1f}: view point {}", zone->name(), x_,
                        zone->InitialViewPoint->name()));
      w.seen.fired = fired;
    }
    return blending;
  }

  // The fog as it stands once no zone is blending it.
  void PollFog(bool blending) {
    if (blending) return;
    const RenderSettingsValues& look = RenderSettings::values();
    const bool changed = !seenFog_ || look.fog != fog_ || std::fabs(look.fogEndDistance - fogEnd_) > 0.5f ||
                         look.fogColor != fogColour_;
    if (!changed) return;
    // The first look is the one before any level applied its own: only changes are news.
    if (seenFog_)
      run_report_detail::Say(fmt::format("fog {} at x {:.1f}: end {:.0f}, colour {}", look.fog ? "on" : "off",
                                         x_, look.fogEndDistance, look.fogColor.ToString()));
    seenFog_ = true;
    fog_ = look.fog;
    fogEnd_ = look.fogEndDistance;
    fogColour_ = look.fogColor;
  }

  void PollTraffic() {
    using run_report_detail::Say;
    vehicles_.Refresh([](const LaneTrafficVehicle&) { return VehicleSeen{}; });
    for (auto& w : vehicles_.entries()) {
      const LaneTrafficVehicle* car = w.object;
      const bool waiting = car->WaitTimer > 0.0f;
      if (!waiting && w.seen.waiting)
        Say(fmt::format("vehicle {} drives in ahead at x {:.1f}, {} at {:.1f}", car->name(), x_,
                        car->Forward ? "with the run" : "oncoming", car->Speed));
      // A recycled vehicle keeps its place in the lanes; a reset (the run's start or a respawn) clears it.
      if (waiting && !w.seen.waiting && car->Placed)
        Say(fmt::format("vehicle {} left behind at x {:.1f}", car->name(), x_));
      w.seen.waiting = waiting;
    }
  }

  void PollShakeAndCollectibles() {
    using run_report_detail::Say;
    Camera* main = Camera::main();
    if (main != camera_.get()) {
      camera_ = main;
      shake_ = main ? main->GetComponent<CameraShake>() : nullptr;
    }
    if (const CameraShake* shake = shake_.get()) {
      // A new shake can start in the frame the last one ends: it shows as the time left growing.
      if (shake->Remaining > shakeLeft_ + 1e-4f)
        Say(fmt::format("camera shake of {:.2f} for {:.1f} s at x {:.1f}", shake->ShakeAmount.x,
                        shake->Duration, x_));
      shakeLeft_ = shake->Remaining;
    }
    collectibles_.Refresh([](const RandomVariantCollectible& c) { return c.Collected; });
    for (auto& w : collectibles_.entries()) {
      const RandomVariantCollectible* gem = w.object;
      if (gem->Collected && !w.seen) {
        std::string variant = "none";
        for (const Ref<GameObject>& v : gem->Variants)
          if (v && v->activeSelf()) variant = v->name();
        const RunStats* stats = RunStats::Instance();
        Say(fmt::format("collectible {} taken at x {:.1f}: variant {}, items {}", gem->name(), x_, variant,
                        stats ? stats->ItemCount() : 0));
      }
      w.seen = gem->Collected;
    }
  }

  void PollWindows() {
    using run_report_detail::Say;
    windows_.Refresh([](const TrackWindowActivator& w) { return w.IsActive(); });
    for (auto& w : windows_.entries()) {
      const TrackWindowActivator* window = w.object;
      const bool open = window->IsActive();
      if (open != w.seen) {
        std::string what;
        if (const auto* formation = dynamic_cast<const FormationActivator*>(window); formation && open)
          what = fmt::format(", {} members riding", formation->Members.size());
        if (const auto* attached = dynamic_cast<const SplineWindowObject*>(window); attached && open)
          what = fmt::format(", {} attached objects moving", attached->Attached.size());
        Say(fmt::format("window {} ({}) {} at x {:.1f}{}", window->name(), window->typeName(),
                        open ? "opens" : "closes", x_, what));
      }
      w.seen = open;
    }
  }

  void PollSoundZones() {
    using run_report_detail::Say;
    mixerZones_.Refresh([](const MixerSnapshotZone&) { return ZoneSeen{}; });
    for (auto& w : mixerZones_.entries()) {
      const MixerSnapshotZone* zone = w.object;
      // The zone's collider goes off once it has moved the mix; a reset turns it on again.
      const bool fired = zone->ZoneCollider && !zone->ZoneCollider->enabled();
      if (fired && !w.seen.fired)
        Say(fmt::format("mixer zone {} entered at x {:.1f}: snapshot {} over {:.1f} s", zone->name(), x_,
                        zone->Snapshot ? zone->Snapshot->name() : "none", zone->TransitionTime));
      w.seen.fired = fired;
    }
    eventSounds_.Refresh([](const EventSoundPlayer&) { return 0.0f; });
    for (auto& w : eventSounds_.entries()) {
      const EventSoundPlayer* player = w.object;
      // Each play starts the cooldown again.
      if (player->Cooldown > w.seen + 1e-4f)
        Say(fmt::format("event sound {} plays sound {} at x {:.1f}", player->name(), player->SoundId, x_));
      w.seen = player->Cooldown;
    }
    dopplers_.Refresh([](const DopplerLevelSetter&) { return false; });
    for (auto& w : dopplers_.entries()) {
      const AudioSource* source = w.object->GetComponent<AudioSource>();
      // It sets the level at its start, which may come frames after the level's objects are found.
      if (w.seen || !source || source->dopplerLevel() != w.object->DopplerLevel) continue;
      w.seen = true;
      Say(fmt::format("doppler setter {} sets its sources' level to {:.2f} at x {:.1f}", w.object->name(),
                      w.object->DopplerLevel, x_));
    }
    soundZones_.Refresh([](const SoundTriggerZone&) { return ZoneSeen{}; });
    for (auto& w : soundZones_.entries()) {
      const SoundTriggerZone* zone = w.object;
      const bool playing = zone->ZoneSource && zone->ZoneSource->isPlaying();
      if (playing && !w.seen.fired) Say(fmt::format("sound zone {} plays at x {:.1f}", zone->name(), x_));
      w.seen.fired = playing;
    }
  }

  // The craft rides over a side-push surface: once it leaves it, the surface that was under it, from where to
  // where, and the rider's lean as it rode on and off.
  void PollSidePush() {
    const bool onPush = craft_->SurfaceTag == flow_config::kSidePushTag;
    const PlayerRider* rider = craft_->Rider.get();
    const float lean = rider ? rider->Lean : 0.0f;
    if (onPush && pushName_.empty()) {
      pushSurfaces_.Refresh([](const SidePushSurface&) { return true; });
      const Vector3 at = craft_->transform()->position();
      for (auto& w : pushSurfaces_.entries()) {
        const Collider* ground = w.object->GetComponent<Collider>();
        if (!ground) continue;
        const Bounds b = ground->bounds();
        if (at.x < b.min().x || at.x > b.max().x || at.z < b.min().z || at.z > b.max().z) continue;
        pushName_ = w.object->name();
        pushFrom_ = x_;
        pushLean_ = lean;
      }
    }
    if (!onPush && !pushName_.empty()) {
      run_report_detail::Say(
          fmt::format("side push surface {} ridden from x {:.1f} to {:.1f}: lean {:.2f} to {:.2f}", pushName_,
                      pushFrom_, x_, pushLean_, lean));
      pushName_.clear();
    }
  }

  // The camera group's items follow the view point: each switch of an item's effect.
  void PollCameraEffects() {
    const auto emitting = [](const CameraGroupItem& item) {
      return item.Effect && item.Effect->enableEmission();
    };
    cameraEffects_.Refresh(emitting);
    for (auto& w : cameraEffects_.entries()) {
      const bool on = emitting(*w.object);
      if (on != w.seen)
        run_report_detail::Say(fmt::format("camera effect {} (item {}) {} at x {:.1f}", w.object->name(),
                                           w.object->Id, on ? "on" : "off", x_));
      w.seen = on;
    }
  }

  WatchedCraft craft_;
  float x_ = 0.0f;
  WatchedObjects<CameraGroupItem, bool> cameraEffects_;
  WatchedObjects<MixerSnapshotZone, ZoneSeen> mixerZones_;
  WatchedObjects<SoundTriggerZone, ZoneSeen> soundZones_;
  WatchedObjects<EventSoundPlayer, float> eventSounds_;
  WatchedObjects<DopplerLevelSetter, bool> dopplers_;
  WatchedObjects<SidePushSurface, bool> pushSurfaces_;
  std::string pushName_;
  float pushFrom_ = 0.0f;
  float pushLean_ = 0.0f;
  WatchedObjects<TrackWindowActivator, bool> windows_;
  Ref<Camera> camera_;
  Ref<CameraShake> shake_;
  float shakeLeft_ = 0.0f;
  WatchedObjects<RandomVariantCollectible, bool> collectibles_;
  WatchedObjects<FogBlendZone, ZoneSeen> fogZones_;
  WatchedObjects<EnvironmentColorZone, ZoneSeen> colourZones_;
  WatchedObjects<FarClipZone, ZoneSeen> clipZones_;
  WatchedObjects<CameraSetupZone, ZoneSeen> cameraZones_;
  WatchedObjects<LaneTrafficVehicle, VehicleSeen> vehicles_;
  bool seenFog_ = false;
  bool fog_ = false;
  float fogEnd_ = 0.0f;
  Color fogColour_;
};

}  // namespace trackway
