/*
 * Blends fog and camera background from the values found at entry to the zone's own, so the blend
 * arrives exactly at its end values. Entry records the start values, stamps the zone with a shared
 * rising counter and sets the clock that FixedUpdate runs down. Reset uses that stamp to decide
 * which zone may write the fog.
 */
#include "track/triggers/fog_blend_zone.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "track/track_config.h"

namespace trackway {

void FogBlendZone::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColor", GizmoColor);
  f("FogColor", FogColor);
  f("BackgroundColor", BackgroundColor);
  f("Duration", Duration);
  f("FogEnd", FogEnd);
}

void FogBlendZone::Snapshot() {
  SavedFogColor = RenderSettings::fogColor();
  SavedFogEnd = RenderSettings::fogEndDistance();
  if (Camera* main = Camera::main()) SavedBackgroundColor = main->backgroundColor();
}

void FogBlendZone::Start() {
  Snapshot();
  Trigger = GetComponent<BoxCollider>();
}

void FogBlendZone::Write(const Color& fog, float fogEnd, const Color& background) {
  RenderSettings::setFogColor(fog);
  RenderSettings::setFogEndDistance(fogEnd);
  if (Camera* main = Camera::main()) main->setBackgroundColor(background);
}

void FogBlendZone::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag(track_config::kPlayerTag)) return;
  // The collider stays off until a reset, so one pass starts one blend.
  if (Trigger) Trigger->setEnabled(false);
  StartFogColor = RenderSettings::fogColor();
  Camera* main = Camera::main();
  StartBackgroundColor = main ? main->backgroundColor() : Color();
  StartFogEnd = RenderSettings::fogEndDistance();
  Triggered = true;
  EnteredSequence = ++sequence_;
  if (Duration > 0.0f) {
    TimeLeft = Duration;
  } else {
    // A zero clock keeps FixedUpdate out, which would otherwise divide by Duration.
    TimeLeft = 0.0f;
    Write(FogColor, FogEnd, BackgroundColor);
  }
}

void FogBlendZone::FixedUpdate() {
  if (!(TimeLeft > 0.0f) || !(Duration > 0.0f)) return;
  TimeLeft -= Time::fixedDeltaTime();
  // The sum of fixed steps lands on 0 only within rounding: the step meant to end the blend ends it.
  if (TimeLeft < track_config::kClockRounding) TimeLeft = 0.0f;
  // After the decrement, so the first step already moves; the lerps clamp, so the last step writes the end.
  const float t = (Duration - TimeLeft) / Duration;
  // With Duration 2 and 1.5 seconds left, t is 0.25, so a fog end going from 100 to 300 stands at
  // 150.
  Write(Color::Lerp(StartFogColor, FogColor, t), Mathf::Lerp(StartFogEnd, FogEnd, t),
        Color::Lerp(StartBackgroundColor, BackgroundColor, t));
}

FogBlendZone* FogBlendZone::LastEntered() {
  FogBlendZone* last = nullptr;
  // Zones with stamp 0 are skipped, so the result is null when no zone has been entered since the
  // restart.
  for (FogBlendZone* zone : Object::FindObjectsOfType<FogBlendZone>())
    if (zone->EnteredSequence > 0 && (!last || zone->EnteredSequence > last->EnteredSequence)) last = zone;
  return last;
}

void FogBlendZone::ResetState(bool keepProgress) {
  // Kept before the flag is cleared, since the last test below still needs it.
  const bool wasTriggered = Triggered;
  if (Triggered) {
    if (Trigger) Trigger->setEnabled(true);
    TimeLeft = 0.0f;
    Triggered = false;
  }
  if (!keepProgress) {
    EnteredSequence = 0;
    Write(SavedFogColor, SavedFogEnd, SavedBackgroundColor);
    return;
  }
  // The stamps survive a respawn, so the order in which zones reset doesn't matter: with A stamped
  // 1 and B stamped 2, A stays silent and only B writes.
  if (wasTriggered && LastEntered() == this) Write(FogColor, FogEnd, BackgroundColor);
}

}  // namespace trackway
