/*
 * Implements trigger volumes that react to the player's tag, and a fog switch tied to a
 * component's enabled state. The colour and far clip zones only record a start in their enter
 * handler; FixedUpdate or Update then moves the values step by step until a timer or progress runs
 * out. The camera zone acts at once, trading view points with the follow camera. Values saved in
 * Start are what the colour and camera zones return to, so Start has to run before the first
 * entry.
 */
#include "track/triggers/environment_zones.h"

#include "flow/camera/follow_camera.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

namespace {

bool IsPlayer(Collider* other) { return other && other->gameObject()->CompareTag(track_config::kPlayerTag); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// EnvironmentColorZone

void EnvironmentColorEntry::Reflect(Fields& f) {
  f("LightColor", LightColor);
  f("BackgroundColor", BackgroundColor);
}

void EnvironmentColorZone::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Light", Light);
  f("Camera", Camera);
  f("Palette", Palette);
}

void EnvironmentColorZone::Start() {
  if (Light) SavedLightColor = Light->color();
  if (Camera) SavedBackgroundColor = Camera->backgroundColor();
  Trigger = GetComponent<BoxCollider>();
}

void EnvironmentColorZone::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  SelectedIndex = Random::Range(0, static_cast<int>(Palette.size()));
  Timer = kBlendTime;
  // With the collider off the zone can't fire again mid-blend, and the disabled state later tells
  // ResetState that the zone has fired.
  if (Trigger) Trigger->setEnabled(false);
}

void EnvironmentColorZone::FixedUpdate() {
  if (!(Timer > 0.0f)) return;
  const float fdt = Time::fixedDeltaTime();
  Timer -= fdt;
  if (Timer < track_config::kClockRounding) Timer = 0.0f;
  // An empty palette has no valid index, so the timer runs down without changing a colour.
  if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(Palette.size())) return;
  const EnvironmentColorEntry& e = Palette[static_cast<size_t>(SelectedIndex)];
  // The blend starts from the current colour each step, so the gap shrinks by a fixed ratio. With
  // steps of 0.02 s, 50 steps leave 0.98^50, about 36 percent of it.
  if (Light) Light->setColor(Color::Lerp(Light->color(), e.LightColor, fdt));
  if (Camera) {
    Camera->setBackgroundColor(Color::Lerp(Camera->backgroundColor(), e.BackgroundColor, fdt));
    // Fog copies the background just blended, so without a camera it keeps its colour.
    RenderSettings::setFogColor(Camera->backgroundColor());
  }
}

void EnvironmentColorZone::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  // A collider still enabled means the zone has not fired; returning here keeps it from
  // overwriting colours that another zone has set.
  if (!Trigger || Trigger->enabled()) return;
  Trigger->setEnabled(true);
  if (Light) Light->setColor(SavedLightColor);
  if (Camera) Camera->setBackgroundColor(SavedBackgroundColor);
}

// ---------------------------------------------------------------------------------------------------------------
// FarClipZone

void FarClipZone::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TargetFarClip", TargetFarClip);
}

void FarClipZone::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  if (trackway::Camera* main = trackway::Camera::main()) StartFarClip = main->farClipPlane();
}

void FarClipZone::Update() {
  // A start above 0 acts as the started flag. From 1000 to a target of 400, one second brings
  // progress to 0.5 and the far clip to 700.
  if (!(StartFarClip > 0.0f) || !(Progress < 1.0f)) return;
  Progress += Time::deltaTime() * 0.5f;
  if (trackway::Camera* main = trackway::Camera::main())
    main->setFarClipPlane(Mathf::Lerp(StartFarClip, TargetFarClip, Progress));
}

void FarClipZone::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  // Clearing progress alone would restart the ease at once, without an entry, because the start
  // would still be above 0.
  StartFarClip = 0.0f;
  Progress = 0.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// CameraSetupZone

void CameraSetupZone::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColor", GizmoColor);
  f("BlendTime", BlendTime);
  f("ViewPoint", ViewPoint);
}

void CameraSetupZone::Start() {
  if (auto* r = GetComponent<Renderer>()) r->setEnabled(false);
  // The follow camera is looked up on the main camera's parent; if none is found there, entering
  // the zone does nothing.
  if (trackway::Camera* main = trackway::Camera::main())
    if (Transform* parent = main->transform()->parent())
      FollowCamera = parent->gameObject()->GetComponent<trackway::FollowCamera>();
  InitialViewPoint = ViewPoint;
}

void CameraSetupZone::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other) || !ViewPoint || !FollowCamera) return;
  // This overwrites the zone's own view point with the one handed back, which is why Start keeps a
  // copy and exit and reset restore it.
  ViewPoint = FollowCamera->SetViewPoint(ViewPoint.get(), BlendTime);
}

void CameraSetupZone::OnTriggerExit(Collider* other) {
  if (IsPlayer(other)) ViewPoint = InitialViewPoint;
}

void CameraSetupZone::ResetState(bool keepProgress) {
  (void)keepProgress;
  if (auto* c = GetComponent<Collider>()) c->setEnabled(true);
  ViewPoint = InitialViewPoint;
}

// ---------------------------------------------------------------------------------------------------------------
// FogToggle

void FogToggle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("FogOn", FogOn);
}

void FogToggle::Apply() {
  // The old value must be read before the write. A second Apply without a Restore between them
  // would keep FogOn as the previous value.
  PreviousFog = RenderSettings::fog();
  RenderSettings::setFog(FogOn);
}

void FogToggle::Restore() { RenderSettings::setFog(PreviousFog); }

}  // namespace trackway
