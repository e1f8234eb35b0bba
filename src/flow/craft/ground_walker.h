#pragma once
// Moves a scenery figure along uneven ground. Each frame it casts rays under and beside itself, keeps the
// figure a fixed height above the ground and tilted to its normal, walks it sideways at the signed speed its
// character animator holds, pushes it back from walls, stops it at gaps, turns a steep drop ahead into a
// jump, jumps off launch-tagged surfaces with a vertical speed from a four-entry table, lets it fall under
// its own gravity, spins it in the air while a steering button is held and judges the landing by how far the
// spin is from a whole turn. It acts while the game state is 3, 4 or 5 and shows its model again while the
// craft respawns.
//
// Up, right and forward are the walker's own axes; the facing direction is the forward axis of the parent
// (the path reference), reversed while Flipped is set.
#include <array>
#include <string>

#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class CharacterAnimator;
class Fields;

class GroundWalker : public MonoBehaviour {
  TRACKWAY_COMPONENT(GroundWalker, MonoBehaviour)

 public:
  // The walker's own states (not the game state's).
  enum StateCode : int {
    kStanding = 0,
    kWalking = 1,  // also at the end of a turn-around with a speed
    kFlying = 3,   // after each flight frame
    kPushed = 4,   // pushed off a wall this frame
    kFrozen = 5,   // set only from outside: no step runs and landings show nothing
    kTakeOff = 7,  // the frame a jump starts
    kLanded = 8,
    kTurning = 13,  // a turn-around started
  };
  // JumpMode: the jump animation's argument.
  enum JumpModeCode : int { kNoJump = 0, kNormalJump = 1, kSlideJumpBack = 2, kSlideJumpForward = 3 };
  // JumpKind: the entry of JumpSpeeds the next jump starts with.
  enum JumpKindCode : int { kSurfaceJump = 0, kRightingDrop = 1, kTiltJump = 2, kDropJump = 3 };

  // Rays: the ground under the walker, its reach in a slide jump and in other flights, the rays ahead.
  static constexpr float kGroundRay = 15.0f;
  static constexpr float kSlideGroundRay = 3.0f;
  static constexpr float kFlightGroundRay = 25.0f;
  static constexpr float kProbeRay = 40.0f;
  static constexpr float kWallRay = 0.8f;
  static constexpr float kPushRay = 1.4f;
  // A surface at least this steep (degrees from up) is a wall; ground lower than kDropDepth ahead is a drop.
  static constexpr float kWallAngle = 88.0f;
  static constexpr float kDropDepth = 2.0f;
  // The walker keeps kStandHeight above the ground; a drop ahead walks it on at least kDropSpeed.
  static constexpr float kStandHeight = 0.8f;
  static constexpr float kDropSpeed = 7.0f;
  // Falling: gravity per second up to the fall speed limit.
  static constexpr float kGravity = 30.0f;
  static constexpr float kFallLimit = 15.0f;
  static constexpr float kHopSpeed = -4.0f;
  // Air steering: side speed per second up to the limit; spin in degrees per second.
  static constexpr float kAirSideRate = 12.5f;
  static constexpr float kAirSideLimit = 12.0f;
  static constexpr float kSpinRate = 720.0f;
  // A landing more than this many degrees off a whole (or half) turn stumbles.
  static constexpr float kLandingTolerance = 45.0f;

  // ---- scene data ----
  LayerMask GroundMask;
  Ref<Transform> Model;
  Ref<Transform> ProbePositive;
  Ref<Transform> ProbeNegative;
  Ref<Transform> AirProbeFront;
  Ref<Transform> AirProbeBack;
  // Vertical start speeds by JumpKind (positive moves down).
  std::array<int, 4> JumpSpeeds{-14, -6, -12, -8};
  // ---- state ----
  int State = kStanding;
  int JumpMode = kNoJump;
  bool Flipped = false;
  bool SpareFlag = false;
  Ref<Transform> Reference;
  Ref<CharacterAnimator> Animator;
  bool Airborne = false;
  float BaseLocalZ = 0.0f;
  Vector3 LocalPosition;
  float FallSpeed = 10.0f;
  bool Jumping = false;
  int JumpKind = kSurfaceJump;
  std::string SurfaceTag;
  float Righting = 0.0f;
  float GroundBlend = 0.0f;
  float TiltBlend = 0.0f;
  float ModelBlend = 0.0f;
  float PushBlend = 0.0f;
  float SpinAngle = 0.0f;
  float TakeoffSpeed = 0.0f;
  float AirSideSpeed = 0.0f;
  Vector3 FrontProbePoint;
  Vector3 BackProbePoint;
  Vector3 LastNormal;
  bool LandingFacing = false;
  bool SlideJump = false;
  float TurnTargetSpeed = 0.0f;
  bool Turning = false;

  void Reflect(Fields& f) override;

  void Start() override;
  void Update() override;
  void ResetWalker();
  // Starts a turn-around (false while one runs).
  bool TurnAround();
  void ForceLand();
  void JumpFrom(const std::string& tag);

  // One frame of movement in game states 3 to 5.
  void Step();

  static bool IsLaunchTag(const std::string& tag);

 private:
  float& WalkSpeed();
  // The facing direction: the reference's forward axis, reversed while flipped.
  Vector3 Facing() const;
  bool Cast(const Vector3& origin, const Vector3& direction, float distance, RaycastHit& hit) const;
  bool Cast(const Vector3& origin, const Vector3& direction, float distance) const;

  void GroundStep(const RaycastHit& hit);
  bool ProbeAhead(bool wallCheck, const Vector3& p);
  Vector3 MoveSideways(int direction, const Vector3& point);
  bool WallPush(const Vector3& direction, const Vector3& point, Vector3& pushed);
  void ApplySurface(GameObject* surface);
  void RightingStep();
  void AirStep();
  bool AirControlCheck();
  void AirSpin();
  void StartJump();
  void Land();
  void EaseLocalDepth(float rate);

  float scratchSpeed_ = 0.0f;
};

}  // namespace trackway
