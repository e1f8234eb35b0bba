/*
 * Moves a walker over surfaces of varying tilt and through jumps, one step per frame while the run
 * state allows it. Step casts a ray along the walker's own down axis and picks GroundStep, which
 * holds it to the surface, or AirStep, which integrates the flight. SurfaceTag links the two: a
 * launch tag steers the next frames to the air path, where StartJump fires, and clearing it near
 * the ground lets Land run. Walk speed is carried through a jump as AirSideSpeed, and SpinAngle
 * collects the turning that Land judges.
 */
#include "flow/craft/ground_walker.h"

#include <cmath>

#include "flow/craft/character_animator.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"

namespace trackway {

namespace {

bool IsTag(const std::string& tag, const char* name) { return tag == name; }

// The side-facing surfaces turn the model separately from the body.
bool IsSideFacing(const std::string& tag) {
  return GroundWalker::IsLaunchTag(tag) || IsTag(tag, flow_config::kWalkerSideTag);
}

// Angles computed from unit normals carry rounding: a surface set at the wall angle counts as a wall.
constexpr float kAngleSlack = 1e-3f;
bool IsWall(const Vector3& up, const Vector3& normal) {
  return Vector3::Angle(up, normal) >= GroundWalker::kWallAngle - kAngleSlack;
}

bool LeftPressed() {
  RunController* rc = RunController::Instance();
  return rc && rc->LeftPressed;
}
bool RightPressed() {
  RunController* rc = RunController::Instance();
  return rc && rc->RightPressed;
}

// The speed a belt's component exposes as a float field of the configured name; 0 without one.
float BeltSpeed(GameObject* surface) {
  // The first component that reports a float field of that name wins, so the order of the
  // components matters if several have one.
  for (Component* c : surface->GetComponents<Component>()) {
    Fields finder = Fields::Finder(flow_config::kWalkerBeltSpeedField);
    c->Reflect(finder);
    if (const float* speed = finder.found<float>()) return *speed;
  }
  return 0.0f;
}

}  // namespace

void GroundWalker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GroundMask", GroundMask);
  f("Model", Model);
  f("ProbePositive", ProbePositive);
  f("ProbeNegative", ProbeNegative);
  f("AirProbeFront", AirProbeFront);
  f("AirProbeBack", AirProbeBack);
  f("JumpSpeeds", JumpSpeeds);
}

bool GroundWalker::IsLaunchTag(const std::string& tag) {
  return IsTag(tag, flow_config::kWalkerLaunchTag) || IsTag(tag, flow_config::kWalkerSlideTag) ||
         IsTag(tag, flow_config::kWalkerHopTag);
}

void GroundWalker::Start() {
  // The local z at start is the depth EaseLocalDepth keeps pulling back to. The parent gives the
  // walking axes; without one Facing falls back to world forward.
  BaseLocalZ = transform()->localPosition().z;
  Reference = transform()->parent();
  Animator = GetComponent<CharacterAnimator>();
  ResetWalker();
}

void GroundWalker::ResetWalker() {
  State = kStanding;
  Jumping = false;
  SurfaceTag.clear();
  JumpKind = kSurfaceJump;
  Flipped = false;
  SlideJump = false;
  LandingFacing = false;
  FallSpeed = 10.0f;
  LastNormal = Vector3::zero();
  SpareFlag = false;
  Righting = GroundBlend = TiltBlend = ModelBlend = PushBlend = SpinAngle = TakeoffSpeed = AirSideSpeed =
      0.0f;
}

// Only starts the turn; GroundStep finishes it, with TiltBlend as the clock. At a speed of 4 the
// target is -4, and at a TiltBlend of 0.5 the speed is -2. A second call during the turn is
// refused, so the target is not negated twice.
bool GroundWalker::TurnAround() {
  if (Turning) return false;
  State = kTurning;
  Turning = true;
  TiltBlend = ModelBlend = 0.0f;
  TurnTargetSpeed = -WalkSpeed();
  Flipped = !Flipped;
  return true;
}

// Setting the state first also releases a frozen walker, which Step would otherwise skip and Land
// would leave without its animation.
void GroundWalker::ForceLand() {
  State = kLanded;
  Land();
}

void GroundWalker::JumpFrom(const std::string& tag) {
  SurfaceTag = tag;
  StartJump();
}

// Returns a reference, so callers write the speed through it and see changes made by the methods
// they call. Without an animator the scratch value stands in.
float& GroundWalker::WalkSpeed() { return Animator ? Animator->Speed : scratchSpeed_; }

Vector3 GroundWalker::Facing() const {
  const Vector3 forward = Reference ? Reference->forward() : Vector3::forward();
  return Flipped ? -forward : forward;
}

bool GroundWalker::Cast(const Vector3& origin, const Vector3& direction, float distance,
                        RaycastHit& hit) const {
  return Physics::Raycast(origin, direction, hit, distance, GroundMask);
}

bool GroundWalker::Cast(const Vector3& origin, const Vector3& direction, float distance) const {
  return Physics::Raycast(origin, direction, distance, GroundMask);
}

void GroundWalker::Update() {
  GameState* state = GameState::Instance();
  if (!state) return;
  switch (state->State) {
    // While respawning, the walker does not step; its renderer is just switched back on.
    case GameState::kRespawning:
      if (Model)
        if (Renderer* r = Model->GetComponentInChildren<Renderer>(true)) r->setEnabled(true);
      break;
    case GameState::kReserved:
    case GameState::kRunning:
    case GameState::kRunOver: Step(); break;
    default: break;
  }
}

void GroundWalker::Step() {
  if (State == kFrozen) return;
  Transform* t = transform();
  RaycastHit hit;
  const bool grounded = Cast(t->position(), -t->up(), kGroundRay, hit);
  Airborne = !grounded;
  // After a launch tag is stored, ordinary ground no longer counts: only a launch surface within 1
  // unit does. This lets a jump leave the ground without landing at once, until AirStep clears the
  // tag on the way down.
  const bool groundPath =
      grounded && ((hit.distance <= 1.0f && hit.gameObject() && IsLaunchTag(hit.gameObject()->tag())) ||
                   !IsLaunchTag(SurfaceTag));
  if (groundPath) {
    if (Jumping) {
      State = kLanded;
      Land();
    } else {
      GroundStep(hit);
    }
    EaseLocalDepth(4.0f);
    return;
  }
  // Cleared on every air frame, so in AirStep TiltBlend and ModelBlend hold one frame's share and
  // do not build up over the flight.
  GroundBlend = TiltBlend = ModelBlend = 0.0f;
  AirStep();
  // Two passes bring the depth back faster than on the ground: at a 0.02 s frame 0.92 * 0.92,
  // about 0.85 of the offset, is left instead of 0.92.
  EaseLocalDepth(4.0f);
  EaseLocalDepth(4.0f);
}

void GroundWalker::EaseLocalDepth(float rate) {
  Transform* t = transform();
  Vector3 local = t->localPosition();
  local.z = Mathf::Lerp(local.z, BaseLocalZ, rate * Time::deltaTime());
  t->setLocalPosition(local);
}

void GroundWalker::GroundStep(const RaycastHit& hit) {
  // Righting is started by AirStep when the ground is lost without a launch. While it lies between
  // 0 and 1 the surface is not followed and SurfaceTag keeps its last value.
  if (Righting > 0.0f && Righting < 1.0f) {
    RightingStep();
    return;
  }
  const float dt = Time::deltaTime();
  Transform* t = transform();
  // A steeper change of surface starts further into the move: 45 degrees gives 0.45, and 100
  // degrees or more puts the walker on the target at once.
  if (hit.distance > 0.35f) GroundBlend = Vector3::Angle(t->up(), hit.normal) * 0.01f;
  GameObject* surface = hit.gameObject();
  SurfaceTag = surface ? surface->tag() : std::string();
  if (surface) ApplySurface(surface);
  // A new normal restarts the tilt at 0.15, which reaches 1 after about 0.43 s. LastNormal is zero
  // after a reset, so the first surface also counts as new.
  if (hit.normal != LastNormal) {
    TiltBlend = 0.15f;
    ModelBlend = 0.05f;
    LastNormal = hit.normal;
  }
  TiltBlend += 2.0f * dt;
  t->setRotation(Quaternion::Lerp(t->rotation(), Quaternion::LookRotation(Facing(), hit.normal), TiltBlend));
  if (Model) {
    if (IsSideFacing(SurfaceTag) && hit.transform()) {
      ModelBlend += 3.0f * dt;
      const Vector3 right = Flipped ? -hit.transform()->right() : hit.transform()->right();
      Model->setRotation(
          Quaternion::Lerp(Model->rotation(), Quaternion::LookRotation(right, hit.normal), ModelBlend));
    } else {
      Model->setRotation(t->rotation());
    }
  }

  const Vector3 position = t->position();
  const Vector3 target = hit.point + (position - hit.point).normalized() * kStandHeight;
  Vector3 next;
  if (GroundBlend < 1.0f) {
    GroundBlend += 3.0f * dt;
    next = Vector3::Slerp(position, target, GroundBlend);
  } else {
    next = target;
  }

  float& speed = WalkSpeed();
  // A standing walker is probed as well, so it still notices a drop below it; the wall test is
  // left out because it has no direction of travel.
  if (speed == 0.0f) {
    ProbeAhead(false, position);
    State = kStanding;
  } else {
    next = MoveSideways(speed > 0.0f ? 1 : -1, next);
    State = kWalking;
  }
  // A jump is pending on a launch surface: the walker holds still this frame.
  if (IsLaunchTag(SurfaceTag) && JumpKind != kSurfaceJump) return;

  Vector3 pushed;
  // WallPush sets PushBlend to 0.1 on every hit, so the share moved is 0.1 + 6 * dt each frame, or
  // 0.22 at 0.02 s, and does not grow with contact time.
  if (WallPush(-t->right(), next, pushed) || WallPush(t->right(), next, pushed)) {
    PushBlend += 6.0f * dt;
    t->setPosition(Vector3::Lerp(t->position(), pushed, PushBlend));
    if (Animator) Animator->Stumble();
    State = kPushed;
  } else {
    t->setPosition(next);
  }

  // TiltBlend also serves as the turn clock, so a new surface normal in mid-turn sets the speed
  // ramp back to 0.15.
  if (Turning) {
    WalkSpeed() = TiltBlend * TurnTargetSpeed;
    if (TiltBlend >= 1.0f) {
      State = WalkSpeed() != 0.0f ? kWalking : kStanding;
      Turning = false;
    }
  }
}

// Returns false and stops the walker when either downward ray finds no ground, or when a checked
// wall blocks the side it moves to. A drop still returns true: it only prepares the jump.
bool GroundWalker::ProbeAhead(bool wallCheck, const Vector3& p) {
  Transform* t = transform();
  const Vector3 down = -t->up();
  float& speed = WalkSpeed();
  RaycastHit a, b;
  if (!Cast(p, down, kProbeRay, a) || !Cast(t->position() + t->forward() * 0.5f, down, kProbeRay, b)) {
    speed = 0.0f;
    return false;
  }
  if (wallCheck) {
    RaycastHit c;
    const Vector3 side = speed <= 0.0f ? -t->right() : t->right();
    if (Cast(p, side, kWallRay, c) && IsWall(t->up(), c.normal)) {
      speed = 0.0f;
      return false;
    }
  }
  if (IsLaunchTag(SurfaceTag)) return true;
  // The launch tag written here is what makes the next Step leave the ground path and start the
  // jump. If the drop is under the probe itself, a slow walker is raised to kDropSpeed to clear
  // the edge; a speed of zero counts as positive.
  if (a.distance > kDropDepth || b.distance > kDropDepth) {
    JumpKind = Righting == 0.0f ? kDropJump : kRightingDrop;
    SurfaceTag = flow_config::kWalkerLaunchTag;
    if (a.distance > kDropDepth && std::fabs(speed) < kDropSpeed)
      speed = speed < 0.0f ? -kDropSpeed : kDropSpeed;
  }
  return true;
}

// The direction only selects the probe; the sign of the movement comes from the walk speed, read
// after ProbeAhead because that may have raised it.
Vector3 GroundWalker::MoveSideways(int direction, const Vector3& point) {
  Transform* probe = direction >= 1 ? ProbePositive.get() : ProbeNegative.get();
  const Vector3 at = probe ? probe->position() : transform()->position();
  if (ProbeAhead(true, at)) return point + transform()->right() * Time::deltaTime() * WalkSpeed();
  return point;
}

// Writes pushed in both cases: the point moved off the wall by the full ray length, or the point
// unchanged. The caller's second test can therefore overwrite the first result only after a miss.
bool GroundWalker::WallPush(const Vector3& direction, const Vector3& point, Vector3& pushed) {
  const Vector3 origin = point + transform()->up() * kStandHeight;
  RaycastHit hit;
  if (Cast(origin, direction, kPushRay, hit) && IsWall(transform()->up(), hit.normal)) {
    PushBlend = 0.1f;
    pushed = point + (origin - hit.point).normalized() * kPushRay;
    return true;
  }
  pushed = point;
  return false;
}

void GroundWalker::ApplySurface(GameObject* surface) {
  const std::string& tag = surface->tag();
  if (tag.size() < 2) return;
  if (IsTag(tag, flow_config::kWalkerBeltTag)) {
    // The belt accelerates the walker instead of adding a fixed drift: a belt speed of 5 adds 0.1
    // per 0.02 s frame. Walk speed is relative to the facing, hence the sign change when flipped.
    WalkSpeed() += Time::deltaTime() * BeltSpeed(surface) * (Flipped ? -1.0f : 1.0f);
  } else if (IsTag(tag, flow_config::kWalkerLaunchTag) || IsTag(tag, flow_config::kWalkerSlideTag)) {
    JumpMode = kNoJump;
    if (Animator) Animator->SetAnimationState(CharacterAnimator::kOnLaunch, Flipped ? 1 : 0);
  }
}

void GroundWalker::RightingStep() {
  const float dt = Time::deltaTime();
  Transform* t = transform();
  // Sinks along world up until ground is within kStandHeight. Righting is below 1 here, so the
  // rate stays negative: at 0.5 it is -8 units per second.
  if (!Cast(t->position(), Vector3::down(), kStandHeight))
    t->setPosition(t->position() + Vector3::up() * (Righting * 4.0f - 10.0f) * dt);
  t->setRotation(
      Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(Facing(), Vector3::up()), Righting));
  Righting += 5.0f * dt;
  // On a tilt surface, being nearly upright queues a jump through the launch tag. Righting is not
  // zero then, so StartJump gives it no side speed.
  if ((Righting > 0.7f || t->up() == Vector3::up()) && IsTag(SurfaceTag, flow_config::kWalkerTiltTag)) {
    SurfaceTag = flow_config::kWalkerLaunchTag;
    JumpKind = kTiltJump;
  }
  EaseLocalDepth(4.0f);
}

void GroundWalker::AirStep() {
  const float dt = Time::deltaTime();
  Transform* t = transform();
  // Near ground without a jump running, this path is reached only because a launch tag is pending,
  // so the jump starts now.
  if (!Airborne && !Jumping) {
    StartJump();
    return;
  }
  if (!Jumping) {
    if (IsLaunchTag(SurfaceTag)) {
      StartJump();
      return;
    }
    // Lost the ground without a launch: the walker rights itself in place instead of falling.
    if (t->up() != Vector3::up()) {
      Righting += 2.0f * dt;
      t->setRotation(
          Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(Facing(), Vector3::up()), Righting));
    }
    return;
  }

  const Vector3 position = t->position();
  FrontProbePoint = position + Vector3(0.0f, 0.0f, 1.0f);
  BackProbePoint = position + Vector3(0.0f, 0.0f, -1.0f);
  if (AirProbeFront) AirProbeFront->setPosition(FrontProbePoint);
  if (AirProbeBack) AirProbeBack->setPosition(BackProbePoint);

  RaycastHit g;
  const bool gHit = Cast(position, -t->up(), SlideJump ? kSlideGroundRay : kFlightGroundRay, g);
  // A miss reads as distance 0. Over a void a normal jump therefore cannot spin or steer, and once
  // it falls faster than 3 it drops straight down.
  const float gDistance = gHit ? g.distance : 0.0f;

  // FallSpeed is positive downwards, so a negative jump speed lifts the walker and gravity raises
  // it towards kFallLimit.
  const Vector3 fallStep = t->up() * (-FallSpeed) * dt;
  if (FallSpeed < kFallLimit) FallSpeed += kGravity * dt;

  bool steered = false;
  // AirControlCheck may write the walk speed, and the short circuit keeps it from running until
  // the fall is faster than 3.
  if ((FallSpeed <= 3.0f || AirControlCheck()) && (SlideJump || gDistance >= 2.0f)) {
    AirSpin();
    steered = true;
  }

  const bool left = LeftPressed();
  const bool right = RightPressed();
  const bool idle = !left && !right;
  if (idle || (!SlideJump && gHit && g.distance <= 3.0f && FallSpeed > 3.0f)) {
    const Vector3 forward = t->forward();
    const Vector3 refForward = Reference ? Reference->forward() : Vector3::forward();
    // The nearer of the two facings is taken: a body turned 120 degrees from the reference is 60
    // from its opposite, so it becomes flipped.
    Flipped =
        std::fabs(Vector3::Angle(forward, -refForward)) < std::fabs(Vector3::Angle(forward, refForward));
    const float y0 = t->eulerAngles().y;
    // At a 0.02 s frame the share is 0.2 with no control held and 0.05 otherwise. The yaw this
    // adds goes into SpinAngle, so Land counts it as well.
    TiltBlend += dt * 2.5f * (idle ? 4.0f : 1.0f);
    // Without ground below, the walker aligns to world up.
    const Vector3 normal = gHit ? g.normal : Vector3::up();
    t->setRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(Facing(), normal), TiltBlend));
    SpinAngle += Mathf::DeltaAngle(y0, t->eulerAngles().y);
  }

  // Dropping the tag close to the ground opens the ground path in Step, which then sees Jumping
  // and lands.
  if (gHit && g.distance <= 1.0f && FallSpeed > 3.0f) SurfaceTag.clear();

  if (FallSpeed > -3.0f && !SlideJump && Model) {
    const Vector3 refDown = Reference ? -Reference->up() : Vector3::down();
    if (Cast(t->position(), refDown, 30.0f)) {
      ModelBlend += 5.0f * dt;
      Model->setRotation(Quaternion::Lerp(Model->rotation(), t->rotation(), ModelBlend));
    }
  }

  // Only surface jumps can be steered sideways; the other kinds keep their takeoff speed. Left
  // wins over right.
  if (steered && JumpKind == kSurfaceJump) {
    if (left && AirSideSpeed < kAirSideLimit)
      AirSideSpeed += kAirSideRate * dt;
    else if (right && AirSideSpeed > -kAirSideLimit)
      AirSideSpeed -= kAirSideRate * dt;
  }

  if (AirSideSpeed == 0.0f || (gDistance <= 1.0f && FallSpeed > 3.0f && !SlideJump)) {
    t->setPosition(t->position() + fallStep);
  } else {
    const float side = dt * AirSideSpeed * (SlideJump ? 0.5f : 1.0f);
    // Moving sideways costs height: at a side speed of 5 and 0.02 s, a normal jump gains 0.13 fall
    // speed and a slide jump, at half the step, 0.05.
    if (FallSpeed < kFallLimit) FallSpeed += std::fabs(side) * (SlideJump ? 1.0f : 1.3f);
    const Vector3 next = t->position() + fallStep;
    Transform* probe = AirSideSpeed > 0.0f ? AirProbeBack.get() : AirProbeFront.get();
    const Vector3 from = probe ? probe->position() : t->position();
    const Vector3 backRight = AirProbeBack ? AirProbeBack->right() : t->right();
    const Vector3 wallDir = AirSideSpeed > 0.0f ? backRight : -backRight;
    // No ground under the leading probe or a wall within 1 unit ends the sideways motion, not just
    // this step of it.
    if (!Cast(from, -t->up(), kProbeRay) || Cast(from, wallDir, 1.0f) || Cast(next, wallDir, 1.0f)) {
      AirSideSpeed = 0.0f;
      t->setPosition(next);
    } else {
      // The parent's axis is used because the body itself may be spinning.
      const Vector3 pathRight = t->parent() ? t->parent()->right() : Vector3::right();
      t->setPosition(next + pathRight * side);
    }
  }
  State = kFlying;
}

// Returns false when ground lies close below a point 1 unit along world x. It then hands the side
// speed back as walk speed, which StartJump had zeroed, so the walker keeps moving after landing.
bool GroundWalker::AirControlCheck() {
  Transform* t = transform();
  RaycastHit hit;
  if (Cast(t->position() + Vector3(1.0f, 0.0f, 0.0f), -t->up(), 2.0f, hit) && hit.normal.x > -0.9f) {
    WalkSpeed() = AirSideSpeed;
    return false;
  }
  return true;
}

// A slide jump turns only the model, at half rate, and leaves the body's axes alone for the casts.
void GroundWalker::AirSpin() {
  const bool left = LeftPressed();
  if (!left && !RightPressed()) return;
  const float a = (left ? kSpinRate : -kSpinRate) * Time::smoothDeltaTime();
  if (SlideJump) {
    if (Model) Model->Rotate(Vector3(0.0f, 0.0f, a / 2.0f));
    SpinAngle += a / 2.0f;
  } else {
    transform()->Rotate(Vector3(0.0f, a, 0.0f));
    SpinAngle += a;
  }
}

void GroundWalker::StartJump() {
  State = kTakeOff;
  const size_t kind = static_cast<size_t>(JumpKind);
  // A kind outside the table gives 0, so the walker simply falls. A hop surface overrides the
  // table.
  FallSpeed = JumpKind >= 0 && kind < JumpSpeeds.size() ? static_cast<float>(JumpSpeeds[kind]) : 0.0f;
  if (IsTag(SurfaceTag, flow_config::kWalkerHopTag)) FallSpeed = kHopSpeed;
  Jumping = true;
  float& speed = WalkSpeed();
  TakeoffSpeed = Righting == 0.0f ? speed : 0.0f;
  // Side speed is measured along the path, not the facing: a flipped walker at 4 flies at -4, and
  // Land negates it back to 4.
  AirSideSpeed = Flipped ? -TakeoffSpeed : TakeoffSpeed;
  speed = 0.0f;
  SpinAngle = TiltBlend = ModelBlend = 0.0f;
  SlideJump = IsTag(SurfaceTag, flow_config::kWalkerSlideTag);
  JumpMode = SlideJump ? (TakeoffSpeed > 0.0f ? kSlideJumpForward : kSlideJumpBack) : kNormalJump;
  if (Animator) Animator->SetAnimationState(CharacterAnimator::kJumping, JumpMode);
}

void GroundWalker::Land() {
  float& speed = WalkSpeed();
  if (Flipped) speed = -speed;
  JumpKind = kSurfaceJump;
  // A changed facing since the last landing calls for a half turn, the same facing for whole
  // turns. DeltaAngle ignores full turns, so a spin of 0 matches 360, and 170 misses 180 by 10.
  const float target = LandingFacing != Flipped ? 180.0f : 360.0f;
  const float miss = Mathf::DeltaAngle(SpinAngle, target);
  SpinAngle = 0.0f;
  if (State != kFrozen && Animator) {
    Animator->SetAnimationState(CharacterAnimator::kLanding, Flipped ? 1 : 0);
    if (std::fabs(miss) > kLandingTolerance) Animator->Stumble();
  }
  Righting = 0.0f;
  SlideJump = false;
  Jumping = false;
  // Kept as the base for judging the next jump, so it must be set after the target above is
  // computed.
  LandingFacing = Flipped;
}

}  // namespace trackway
