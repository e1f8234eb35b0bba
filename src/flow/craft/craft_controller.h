#pragma once
// The player's craft. It is a child of the runner's anchor, which carries it along the track spline; each
// frame it keeps to the surface below with raycasts (every ray on GroundMask), turns to the surface normal,
// side-steps at the rider's lean, pushes off walls, reacts to the surface tags, launches from jump surfaces
// and drops, and flies with gravity, air steering and spin stunts until it lands (craft_air.cpp).
//
// The craft's state is CraftState, one of the CraftStateCode values.
//
// Surface tags (flow_config): the launch set is the jump, second jump, hop and follower-exit tags; the ride
// set is the launch set and the ride-surface tag.
#include <array>
#include <string>

#include "flow/flow_config.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class CheckpointManager;
class CraftAudio;
class LinkObstacle;
class Material;
class PlayerRider;
class Renderer;
class FollowerAttachTrigger;
class TrackFollower;
class TrackRunner;
class TrackSpline;

// A surface that pushes the rider's lean while the craft rides it (tagged kSidePushTag).
class SidePushSurface : public MonoBehaviour {
  TRACKWAY_COMPONENT(SidePushSurface, MonoBehaviour)

 public:
  float PushRate = 0.0f;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("PushRate", PushRate);
  }
};

class CraftController : public MonoBehaviour {
  TRACKWAY_COMPONENT(CraftController, MonoBehaviour)

 public:
  static constexpr float kRideHeight = 0.8f;  // above the ground hit
  static constexpr float kGroundRay = 20.0f;  // the per-frame ground ray
  static constexpr float kEdgeRay = 40.0f;    // the edge and side-probe rays
  static constexpr float kDropDepth = 2.0f;   // deeper ground under the craft is a drop
  static constexpr float kDropLean = 7.0f;    // the least lean given at a drop
  static constexpr float kGravity = 30.0f;    // fall speed gained per second in the air
  static constexpr float kMaxFallSpeed = 15.0f;
  static constexpr float kAirSteerLimit = 12.0f;
  static constexpr float kLandingMiss = 45.0f;  // a spin that misses its goal by more makes the rider fall
  static constexpr float kLandingBoost = 0.75f;
  static constexpr float kLandingBoostSpeed = 1.15f;  // times the runner's maximum speed
  static constexpr float kHitRecovery = 2.0f;
  static constexpr float kLinkTimeScale = 0.15f;  // while a link is held
  static constexpr float kSlowTimeScale = 0.5f;   // while slow motion holds

  // The craft-state codes of CraftState.
  enum CraftStateCode : int {
    kGrounded = 0,      // on the ground going straight
    kSideStepping = 1,  // also the first state after a link ends
    kBoosted = 2,       // boosted by a boost pad
    kInAir = 3,
    kAgainstWall = 4,
    kOnFollower = 5,  // riding a track follower
    kWrecked = 6,
    kLaunched = 7,  // the first frame of a launch
    kLinked = 15,
  };

  // ---- scene data ----
  LayerMask GroundMask;
  Ref<TrackRunner> Runner;
  Ref<PlayerRider> Rider;
  Ref<TrackFollower> Follower;
  // The scene's checkpoint manager; crashes reach it through here.
  Ref<CheckpointManager> Checkpoints;
  Ref<Transform> Model;
  Ref<CraftAudio> Audio;
  Ref<GameObject> SlowMotionEffect;
  Ref<GameObject> SlowMotionOverlay;
  float SlowMotionTime = 4.0f;
  float SlowMotionEase = 0.0f;
  bool SlowMotionActive = false;
  Ref<Transform> SideProbeRight;
  Ref<Transform> SideProbeLeft;
  Ref<Transform> AirProbeFront;
  Ref<Transform> AirProbeBack;
  // ---- state ----
  int CraftState = kGrounded;
  int AuxValue = 0;
  bool Reversed = false;
  bool BrakeEnabled = false;
  bool Airborne = false;
  // The craft's local z at Start, where the track offset eases back to.
  float RestOffset = 0.0f;
  Vector3 LocalScratch;
  float VerticalSpeed = 10.0f;
  bool Launched = false;
  int LaunchIndex = 0;
  std::array<int, 4> LaunchTable = flow_config::kLaunchTable;
  std::string SurfaceTag;
  Vector3 ModelRestPosition;
  float FallRecovery = 0.0f;
  float HeightBlend = 0.0f;
  float AlignBlend = 0.0f;
  float ModelBlend = 0.0f;
  float WallBlend = 0.0f;
  float AirTime = 0.0f;
  float SpinAngle = 0.0f;
  float SideSpeed = 0.0f;
  Vector3 FrontProbePosition;
  Vector3 BackProbePosition;
  Vector3 LastNormal;
  bool LastReversed = false;
  float HitTime = 0.0f;
  Ref<Renderer> ModelRenderer;
  Ref<GameObject> LandingEffect;
  std::array<Ref<GameObject>, 2> LandingEffects;
  Ref<LinkObstacle> LinkTarget;
  Ref<LinkObstacle> ActiveLink;
  Ref<GameObject> LinkReleaseEffect;
  Ref<GameObject> LinkBeam;
  Ref<Material> BlinkMaterial;
  Ref<Material> NormalMaterial;
  bool LinkHeld = false;
  bool FollowerExit = false;

  void Reflect(Fields& f) override;

  void Start() override;
  void Update() override;

  // ---- tags ----
  static bool IsLaunchTag(const std::string& tag);
  static bool IsRideTag(const std::string& tag);
  bool IsOnRecoverJump() const { return SurfaceTag == flow_config::kRecoverJumpTag; }

  // ---- the grounded craft ----
  // Onto the ground below (along the runner's down axis) with the runner's rotation; nothing without ground.
  void SnapToGround();
  // The local z eases towards RestOffset by rate x deltaTime (a large rate snaps it back).
  void EaseTrackOffset(int rate);
  // The frame of a running game: blink, slow motion, link, then the ground or the air step.
  void RunCraft();
  // Keeps to the ground hit, side-steps, checks edges and walls. start: the position at the frame's start.
  void GroundStep(const RaycastHit& hit, const Vector3& start);
  // A wall ray from p (raised 0.5) along a direction; returns the new target and whether a wall was found.
  Vector3 WallProbe(const Vector3& direction, const Vector3& p, float length, bool& found);
  // The side step toward sign (+1 right probe, else left) when the edge check lets it.
  Vector3 SideStep(float sign, const Vector3& p);
  // Whether a move to point may go on; refusals clear the lean; a drop under the craft marks a launch.
  bool EdgeCheck(bool checkWall, const Vector3& point);
  // The reaction to the surface object's tag.
  void SurfaceEffect(GameObject* surface);
  // The upright recovery after rolling off an edge without a launch.
  void RecoverUpright();

  // ---- the air (craft_air.cpp) ----
  void AirStep();
  void Launch();
  void LaunchFrom(const std::string& tag);
  void Land(const RaycastHit& hit);
  // Grades the spin, boosts on a valued stunt, and ends the launch.
  void LandStunt();
  bool ClearAhead();
  void Spin();

  // ---- life cycle ----
  // Back to the state of a fresh start.
  void ResetCraft();
  // Before a respawn or a restart: the carrier, then the craft.
  void ResetForRespawn();
  // Hides the craft and enters the wrecked state; nothing when it is wrecked already.
  void Wreck();

  // ---- links, followers and the brake (craft_link.cpp) ----
  // The offered link (may be none); no link taken; the craft side-steps; the time scale back to 1 on request.
  void SetLinkTarget(LinkObstacle* target, bool resetTimeScale);
  // Onto the carrier along the trigger's spline (attach), or off it, launching from the follower exit.
  void AttachToFollower(bool attach, TrackSpline* spline, FollowerAttachTrigger* trigger);
  // The brake mode flips, in the craft and in the runner.
  void ToggleBrake();

  // ---- link mode, slow motion and hits ----
  // Shows or hides the slow-motion effect and overlay; off also puts the time scale back to 1.
  void SetSlowMotion(bool on);
  // A shield took a hazard's hit: the craft recovers for 2 units of the fixed step per frame, and hazards
  // leave it alone meanwhile.
  void Hit();
  bool IsRecovering() const { return HitTime > 0.0f; }
  // The hit recovery, each frame of the run: the recovery time runs down by the fixed step while the model
  // blinks between its own and the blink material.
  void RecoveryBlink();
  // (craft_link_mode.cpp) The slow-motion clock: the time scale eases to kSlowTimeScale, holds it for 4
  // units and eases back, ending slow motion at 0.99.
  void UpdateSlowMotion();
  // While linked: both controls held slow the time toward kLinkTimeScale; letting one go restores it and
  // the craft then travels to the link point.
  void LinkStep();
  // Takes the offered link (a new one boosts the runner and starts the link clock).
  void TakeLink();

 private:
  void PlaySound(int id);
  // The runner's forward, negated while reversed.
  Vector3 TrackForward() const;
  float RiderLean() const;
  void SetRiderLean(float lean);
  bool Ray(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float length) const;
  bool Ray(const Vector3& origin, const Vector3& direction, float length) const;
};

}  // namespace trackway
