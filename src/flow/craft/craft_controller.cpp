/*
 * Drives the player's craft on the ground and through its resets. Update chooses by the game
 * state: a run goes to RunCraft, waiting and finished games only snap to the ground, and a crash
 * holds the respawn height. RunCraft casts one ray down and hands the frame to GroundStep or
 * AirStep, with SurfaceTag, LaunchIndex and Launched carrying a launch from one frame to the next.
 * The rider's lean is shared steering: side steps read it, while edges, walls and push surfaces
 * rewrite it. Start has to record the rest pose and the normal material before ResetCraft can put
 * them back.
 */
#include "flow/craft/craft_controller.h"

#include <cmath>

#include "flow/craft/craft_audio.h"
#include "flow/craft/rider.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/storage/resources.h"
#include "track/hazards/link_obstacle.h"
#include "track/spline/track_follower.h"
#include "ui/hud/slow_motion_vignette.h"

namespace trackway {

namespace {

bool Is(const std::string& tag, const char* name) { return tag == name; }

// A copy of a prefab resource, hidden, under the parent; null (with the loader's error) when it is missing.
GameObject* MakeHidden(const char* resource, Transform* parent) {
  GameObject* prefab = Resources::Load<GameObject>(resource);
  if (!prefab) return nullptr;
  GameObject* copy = parent ? Object::Instantiate(prefab, parent) : Object::Instantiate(prefab);
  if (copy) copy->SetActive(false);
  return copy;
}

}  // namespace

// The overlay, the model's renderer, the landing effects and the link beam are absent here because
// Start finds or makes them.
void CraftController::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GroundMask", GroundMask);
  f("Runner", Runner);
  f("Rider", Rider);
  f("Follower", Follower);
  f("Checkpoints", Checkpoints);
  f("Model", Model);
  f("Audio", Audio);
  f("SlowMotionEffect", SlowMotionEffect);
  f("SideProbeRight", SideProbeRight);
  f("SideProbeLeft", SideProbeLeft);
  f("AirProbeFront", AirProbeFront);
  f("AirProbeBack", AirProbeBack);
  f("LinkReleaseEffect", LinkReleaseEffect);
  f("BlinkMaterial", BlinkMaterial);
}

bool CraftController::IsLaunchTag(const std::string& tag) {
  return Is(tag, flow_config::kJumpTag) || Is(tag, flow_config::kJumpTagB) || Is(tag, flow_config::kHopTag) ||
         Is(tag, flow_config::kFollowerExitTag);
}

bool CraftController::IsRideTag(const std::string& tag) {
  return IsLaunchTag(tag) || Is(tag, flow_config::kRideSurfaceTag);
}

// ---------------------------------------------------------------------------------------------------------------
// Helpers

void CraftController::PlaySound(int id) {
  if (Audio) Audio->PlaySound(id);
}

Vector3 CraftController::TrackForward() const {
  const Vector3 f = Runner ? Runner->transform()->forward() : transform()->forward();
  return Reversed ? -f : f;
}

// Without a rider the lean reads as 0, so GroundStep takes the straight branch, and writes to the
// lean are dropped.
float CraftController::RiderLean() const { return Rider ? Rider->Lean : 0.0f; }

void CraftController::SetRiderLean(float lean) {
  if (Rider) Rider->Lean = lean;
}

bool CraftController::Ray(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                          float length) const {
  return Physics::Raycast(origin, direction, hit, length, GroundMask);
}

bool CraftController::Ray(const Vector3& origin, const Vector3& direction, float length) const {
  return Physics::Raycast(origin, direction, length, GroundMask);
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

void CraftController::Start() {
  // The overlay has to be found before SetSlowMotion(false) runs, because that call hides it
  // through SlowMotionOverlay.
  if (auto* overlay = Object::FindObjectOfType<SlowMotionVignette>()) {
    SlowMotionOverlay = overlay->gameObject();
    if (auto* r = overlay->GetComponent<Renderer>()) r->setEnabled(true);
  }
  SetSlowMotion(false);
  GameState* state = GameState::Instance();
  LinkBeam = MakeHidden(flow_config::kLinkBeamResource, state ? state->transform() : nullptr);
  if (LinkReleaseEffect) LinkReleaseEffect->SetActive(false);
  // Recorded before any frame moves the craft; EaseTrackOffset pulls the local z back to this
  // value for the rest of the run.
  RestOffset = transform()->localPosition().z;
  if (Model) ModelRenderer = Model->gameObject()->GetComponentInChildren<Renderer>(true);
  LandingEffects[0] = MakeHidden(flow_config::kLandingEffectResource, nullptr);
  LandingEffects[1] = MakeHidden(flow_config::kLandingEffectResourceB, nullptr);
  LandingEffect = LandingEffects[0];
  if (Model) ModelRestPosition = Model->localPosition();
  if (ModelRenderer) NormalMaterial = ModelRenderer->material();
  // Comes last because it writes back ModelRestPosition and NormalMaterial, which are recorded
  // just above.
  ResetCraft();
}

// The model's renderer is not switched back on here after a wreck; Update does that in the ready
// and respawning states.
void CraftController::ResetCraft() {
  if (ModelRenderer && NormalMaterial) ModelRenderer->setMaterial(NormalMaterial.get());
  Time::setTimeScale(1.0f);
  SetSlowMotion(false);
  CraftState = kGrounded;
  Launched = false;
  SurfaceTag.clear();
  LaunchIndex = 0;
  Reversed = false;
  LastReversed = false;
  VerticalSpeed = 10.0f;
  // A zero vector equals no real surface normal, so the first ground hit counts as a new surface
  // and restarts the turn blends in GroundStep.
  LastNormal = Vector3::zero();
  HitTime = 0.0f;
  FallRecovery = HeightBlend = AlignBlend = ModelBlend = WallBlend = AirTime = SpinAngle = SideSpeed = 0.0f;
  if (Rider) Rider->ResetPose();
  if (Follower) Follower->ResetCarrier();
  BrakeEnabled = false;
  if (Runner) Runner->BrakeEnabled = false;
  LinkTarget = nullptr;
  ActiveLink = nullptr;
  if (Model) Model->setLocalPosition(ModelRestPosition);
  GameState* state = GameState::Instance();
  // Only the height is set; the local x and z stay as they were.
  Vector3 p = transform()->localPosition();
  p.y = state ? state->RespawnHeight : p.y;
  transform()->setLocalPosition(p);
}

void CraftController::ResetForRespawn() {
  if (Follower) Follower->ResetCarrier();
  ResetCraft();
}

// The early return keeps the sound from playing again when several hits arrive after the first.
void CraftController::Wreck() {
  if (CraftState == kWrecked) return;
  CraftState = kWrecked;
  if (ModelRenderer) ModelRenderer->setEnabled(false);
  PlaySound(6);
  if (Rider && Rider->Animator) Rider->Animator->gameObject()->SetActive(false);
}

// Both directions refill the 4 units of SlowMotionTime. Turning it on leaves the time scale alone,
// since UpdateSlowMotion eases it from RunCraft; turning it off restores 1 at once, so any easing
// back has to happen before this call.
void CraftController::SetSlowMotion(bool on) {
  SlowMotionActive = on;
  SlowMotionTime = 4.0f;
  if (on) {
    PlaySound(17);
  } else {
    Time::setTimeScale(1.0f);
    SlowMotionEase = 0.0f;
  }
  if (SlowMotionOverlay) SlowMotionOverlay->SetActive(on);
  if (SlowMotionEffect) SlowMotionEffect->SetActive(on);
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

void CraftController::Update() {
  GameState* state = GameState::Instance();
  if (!state) return;
  switch (state->State) {
    case GameState::kReady:
    case GameState::kRespawning:
      if (ModelRenderer) ModelRenderer->setEnabled(true);
      SnapToGround();
      break;
    // The height is rewritten each frame of the crash, so the craft stays level with the respawn
    // height until the state changes.
    case GameState::kCrashed: {
      Vector3 p = transform()->localPosition();
      p.y = state->RespawnHeight;
      transform()->setLocalPosition(p);
      break;
    }
    case GameState::kReserved:
    case GameState::kRunning: RunCraft(); break;
    case GameState::kRunOver:
    case GameState::kFinished: SnapToGround(); break;
    default: break;
  }
}

void CraftController::SnapToGround() {
  if (!Runner) return;
  Transform* t = transform();
  Transform* anchor = Runner->transform();
  RaycastHit hit;
  // With no ground within 20 units the craft keeps both its position and its rotation.
  if (!Ray(t->position(), -anchor->up(), hit, kGroundRay)) return;
  t->setRotation(anchor->rotation());
  // The craft moves along the line from the hit to itself: from 3 units above the hit it ends 0.8
  // above it.
  t->setPosition(hit.point + (t->position() - hit.point).normalized() * kRideHeight);
}

void CraftController::EaseTrackOffset(int rate) {
  Vector3 p = transform()->localPosition();
  // With rate 4 and a frame of 0.02 s the blend is 0.08, so 8 percent of the remaining gap closes
  // in one call.
  p.z = Mathf::Lerp(p.z, RestOffset, static_cast<float>(rate) * Time::deltaTime());
  transform()->setLocalPosition(p);
}

void CraftController::RecoveryBlink() {
  if (!(HitTime > 0.0f)) return;
  // The game's unit clock: one fixed step per rendered frame, so 2.0 lasts 100 frames (3.3 s at 30 frames per
  // second), as long as the shield's protection is meant to last.
  HitTime -= Time::fixedDeltaTime();
  // The time has already run down at this point, so the recovery also ends for a craft without a
  // renderer.
  if (!ModelRenderer) return;
  // The sine changes sign about every 0.16 s, which sets the blink's pace. The test on HitTime
  // forces the normal material on the last frame; the next call returns early and could not
  // restore it.
  const bool normal = std::sin(Time::time() * 20.0f) >= 0.0f || HitTime <= 0.0f;
  Material* m = normal ? NormalMaterial.get() : BlinkMaterial.get();
  if (m) ModelRenderer->setMaterial(m);
}

void CraftController::RunCraft() {
  // The recovery and slow-motion clocks run ahead of the follower and link returns, so they keep
  // counting while the craft is carried or linked.
  RecoveryBlink();
  if (SlowMotionActive) UpdateSlowMotion();
  if (CraftState == kOnFollower) return;
  if (CraftState == kLinked) {
    LinkStep();
    return;
  }
  RunController* rc = RunController::Instance();
  if (LinkTarget && rc && rc->LeftPressed && rc->RightPressed) {
    TakeLink();
    return;
  }

  Transform* t = transform();
  const Vector3 start = t->position();
  RaycastHit hit;
  const bool found = Ray(start, -t->up(), hit, kGroundRay);
  Airborne = !found;
  bool grounded = false;
  if (found) {
    GameObject* surface = hit.gameObject();
    // SurfaceTag still holds the previous frame's surface here. If that was a launch surface and
    // the ground is now 1.2 away, the limit of 1 fails and the craft goes to AirStep, even though
    // the ray found ground.
    const bool onLaunchSurface = hit.distance <= 1.0f && surface && IsLaunchTag(surface->tag());
    // Otherwise, over a launch surface that is more than 1 away or no longer one, the craft is leaving it.
    grounded = onLaunchSurface || !IsLaunchTag(SurfaceTag);
  }
  if (!grounded) {
    // Cleared in the air so that the height, turn and model blends start afresh at touchdown.
    HeightBlend = AlignBlend = ModelBlend = 0.0f;
    AirStep();
    EaseTrackOffset(4);
    EaseTrackOffset(4);
    return;
  }
  // A craft just launched from a jump surface can still have that surface within reach, so it may
  // land only once AirTime passes 0.2; otherwise the launch would end as it begins. Other tags
  // land at once. This must precede GroundStep, which replaces SurfaceTag.
  if (Launched && (SurfaceTag != flow_config::kJumpTag || AirTime > 0.2f)) Land(hit);
  GroundStep(hit, start);
  EaseTrackOffset(4);
}

void CraftController::GroundStep(const RaycastHit& hit, const Vector3& start) {
  // An upright recovery in progress takes over the whole frame; surface tags, edges and walls are
  // not looked at until FallRecovery reaches 1.
  if (FallRecovery > 0.0f && FallRecovery < 1.0f) {
    RecoverUpright();
    return;
  }
  Transform* t = transform();
  const float dt = Time::deltaTime();
  // More than 0.1 beyond the ride height, the height blend restarts from the slope: a 30 degree
  // difference starts it at 0.3, and flat ground at 0, which gives the slowest approach.
  if (hit.distance > 0.90000004f) HeightBlend = Vector3::Angle(t->up(), hit.normal) * 0.01f;
  GameObject* surface = hit.gameObject();
  SurfaceTag = surface ? surface->tag() : std::string();
  SurfaceEffect(surface);
  // A new normal restarts the turns from small values to avoid a snap. AlignBlend climbs from 0.15
  // at 2 per second and reaches 1 after about 0.43 s; ModelBlend climbs from 0.05 at 3 per second.
  if (hit.normal != LastNormal) {
    AlignBlend = 0.15f;
    ModelBlend = 0.05f;
    LastNormal = hit.normal;
  }
  AlignBlend += 2.0f * dt;
  t->setRotation(
      Quaternion::Lerp(t->rotation(), Quaternion::LookRotation(TrackForward(), hit.normal), AlignBlend));
  if (Model) {
    // On ride surfaces the model faces along the surface object's right axis instead of the
    // craft's forward, so those objects' orientation sets the model's heading.
    if (IsRideTag(SurfaceTag) && surface) {
      Vector3 r = surface->transform()->right();
      if (Reversed) r = -r;
      ModelBlend += 3.0f * dt;
      Model->setRotation(
          Quaternion::Lerp(Model->rotation(), Quaternion::LookRotation(r, hit.normal), ModelBlend));
    } else {
      Model->setRotation(t->rotation());
    }
  }

  Vector3 p = hit.point + (t->position() - hit.point).normalized() * kRideHeight;
  if (HeightBlend < 1.0f) {
    HeightBlend += 3.0f * dt;
    p = Vector3::Slerp(start, p, HeightBlend);
  }
  const float lean = RiderLean();
  if (lean == 0.0f) {
    // The result is not needed when going straight. The call is made for its side effect: it marks
    // a launch when the ground ahead or below drops away.
    EdgeCheck(false, t->position());
    CraftState = kGrounded;
  } else {
    p = SideStep(lean > 0.0f ? 1.0f : -1.0f, p);
    CraftState = kSideStepping;
  }
  // Over a launch surface with a launch pending the position waits for the launch.
  if (IsLaunchTag(SurfaceTag) && LaunchIndex != 0) return;

  // The sides are probed before the front, and the first wall found decides the target, so later
  // probes cannot overwrite it.
  bool wall = false;
  p = WallProbe(-t->right(), p, 1.3f, wall);
  if (!wall) p = WallProbe(t->right(), p, 1.3f, wall);
  if (!wall) p = WallProbe(t->forward(), p, 2.5f, wall);
  if (wall) {
    // WallProbe sets WallBlend back to 0.1 on each find, so it does not build up: a frame of 0.02
    // s gives 0.22, and the craft covers 22 percent of the way to the target each frame.
    WallBlend += 6.0f * dt;
    t->setPosition(Vector3::Lerp(t->position(), p, WallBlend));
    if (Rider) Rider->Fall();
    CraftState = kAgainstWall;
  } else {
    t->setPosition(p);
  }
}

Vector3 CraftController::WallProbe(const Vector3& direction, const Vector3& p, float length, bool& found) {
  Transform* t = transform();
  const Vector3 origin = p + t->up() * 0.5f;
  Debug::DrawRay(origin, direction * length);
  RaycastHit hit;
  found = false;
  // Surfaces tilted less than 87 degrees from the craft's up count as slopes, and the target comes
  // back unchanged.
  if (!Ray(origin, direction, hit, length) || Vector3::Angle(t->up(), hit.normal) < 87.0f) return p;
  found = true;
  WallBlend = 0.1f;
  const float lean = RiderLean();
  // An existing lean is cancelled. With none, one is made from the sideways share of the local
  // position: a normalized x of 0.6 gives 1.8, which a front wall raises to 2.52.
  SetRiderLean(lean != 0.0f ? 0.0f : t->localPosition().normalized().x * 3.0f);
  if (direction == t->forward()) {
    SetRiderLean(RiderLean() * 1.4f);
    // The offset is in world axes: a normal of (0, 0, -1) with length 2.5 shifts the target by
    // -0.3125 in z.
    return p + Vector3(2.0f * hit.normal.x, 0.0f, 0.25f * hit.normal.z) * length * 0.5f;
  }
  // A side wall moves the target 0.1 away from it, measured from the craft's present position,
  // which discards this frame's side step and height change.
  return t->position() + (origin - hit.point).normalized() * 0.1f;
}

Vector3 CraftController::SideStep(float sign, const Vector3& p) {
  Transform* probe = sign < 1.0f ? SideProbeLeft.get() : SideProbeRight.get();
  const Vector3 from = probe ? probe->position() : transform()->position();
  if (!EdgeCheck(true, from)) return p;
  // The lean is read again after the edge check, which may have raised it at a drop: 7 with a
  // frame of 0.02 s moves the craft 0.14.
  return p + transform()->right() * Time::deltaTime() * RiderLean();
}

bool CraftController::EdgeCheck(bool checkWall, const Vector3& point) {
  Transform* t = transform();
  const Vector3 down = -t->up();
  RaycastHit a, b;
  // No ground within 40 units means the point is off the track, so the lean is cleared and the
  // move refused.
  if (!Ray(point, down, a, kEdgeRay)) {
    SetRiderLean(0.0f);
    return false;
  }
  // The second ray looks half a unit ahead, so a gap in front is noticed before the craft is over
  // it.
  if (!Ray(t->position() + t->forward() * 0.5f, down, b, kEdgeRay)) {
    SetRiderLean(0.0f);
    return false;
  }
  if (checkWall) {
    const Vector3 side = RiderLean() <= 0.0f ? -t->right() : t->right();
    RaycastHit wall;
    if (Ray(point, side, wall, 0.8f) && Vector3::Angle(t->up(), wall.normal) >= 88.0f) {
      SetRiderLean(0.0f);
      return false;
    }
  }
  // On a launch surface the drop test is skipped, because it would overwrite the tag and index of
  // the launch in hand.
  if (IsLaunchTag(SurfaceTag)) return true;
  if (a.distance > kDropDepth || b.distance > kDropDepth) {
    // A drop is turned into a launch by posing as a jump surface. The nonzero index makes
    // GroundStep hold its position, and next frame RunCraft finds no launch surface close below
    // and goes to AirStep. The index is 3 while FallRecovery is 0, otherwise 1.
    LaunchIndex = FallRecovery == 0.0f ? 3 : 1;
    SurfaceTag = flow_config::kJumpTag;
    const float lean = RiderLean();
    // Only a drop under the tested point forces the lean, not one ahead: -2 becomes -7, 0 becomes
    // 7, and -9 stays.
    if (a.distance > kDropDepth && Mathf::Abs(lean) < kDropLean)
      SetRiderLean(lean < 0.0f ? -kDropLean : kDropLean);
  }
  return true;
}

void CraftController::SurfaceEffect(GameObject* surface) {
  if (!surface) return;
  const std::string& tag = surface->tag();
  if (tag.size() < 2) return;
  // The push adds to the lean each frame on the surface: a PushRate of 5 adds 0.1 in 0.02 s, or
  // takes it away while reversed.
  if (Is(tag, flow_config::kSidePushTag)) {
    if (auto* push = surface->GetComponent<SidePushSurface>())
      SetRiderLean(RiderLean() + Time::deltaTime() * push->PushRate * (Reversed ? -1.0f : 1.0f));
  } else if (Is(tag, flow_config::kBoostPadTag)) {
    if (Runner) Runner->StartBoost(1.0f, -1.0f);  // -1: one and a half times the maximum speed
    CraftState = kBoosted;
  } else if (Is(tag, flow_config::kJumpTag) || Is(tag, flow_config::kJumpTagB)) {
    AuxValue = 0;
    if (Rider) Rider->SetAnimState(PlayerRider::kOnJumpSurface, Reversed ? 1 : 0);
  }
}

void CraftController::RecoverUpright() {
  Transform* t = transform();
  const float dt = Time::deltaTime();
  // While no ground lies within the ride height straight down, the craft moves against its own up
  // axis, at nearly 10 units per second at first and 7.2 when FallRecovery is 0.7.
  if (!Ray(t->position(), Vector3::down(), kRideHeight))
    t->setPosition(t->position() + t->up() * (FallRecovery * 4.0f - 10.0f) * dt);
  t->setRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(TrackForward(), Vector3::up()),
                                   FallRecovery));
  FallRecovery += 5.0f * dt;
  // At 5 per second the turn takes about 0.14 s to reach 0.7; a craft that is already upright goes
  // on sooner.
  if (FallRecovery <= 0.7f && t->up() != Vector3::up()) {
    EaseTrackOffset(4);
    return;
  }
  // GroundStep returns before reading the surface during a recovery, so the tag is still the
  // earlier one. Replacing it sets up the follow-on launch with index 2 and makes IsOnRecoverJump
  // false from then on.
  if (SurfaceTag == flow_config::kRecoverJumpTag) {
    SurfaceTag = flow_config::kJumpTag;
    LaunchIndex = 2;
  }
  EaseTrackOffset(4);
}

}  // namespace trackway
