#pragma once
// The rider on the player's craft, and a small ground marker.
//
// PlayerRider turns the two steering controls into the signed lean that the craft uses as its side-step rate
// (positive toward the left control, toward the right one while the craft is reversed), slows the runner on a
// hard lean, drives its Animator from the run (speed, steering sides, stunts, landings, falls, the finish),
// shows the craft's jet, spray, trail and boost effects and brakes the runner over a brake surface. The craft
// sets its animation state (RiderStateCode) at contacts, launches, landings and on followers.
//
// GroundMarker keeps a marker object on the ground below its own object.
#include <string>

#include "flow/flow_config.h"
#include "flow/run/track_object.h"
#include "platform/anim/animator.h"
#include "platform/math/vector3.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class CraftController;
class Fields;
class ItemModelApplier;
class ParticleSystem;
class TrackRunner;

class PlayerRider : public TrackObject {
  TRACKWAY_COMPONENT(PlayerRider, TrackObject)

 public:
  static constexpr float kLeanDecay = 6.5f;   // lean per second back toward 0 without steering
  static constexpr float kLeanRate = 25.0f;   // lean per second while steering (plus the item's bonus)
  static constexpr float kLeanLimit = 20.0f;  // steering stops adding lean beyond it (plus the item's bonus)
  static constexpr float kHardLean = 8.0f;    // above it the runner slows down
  static constexpr float kLeanSlowdownRate = 0.9f;
  static constexpr float kRampHold = 0.2f;  // seconds of kOnJumpSurface
  static constexpr float kLandHold = 0.6f;  // seconds of kLanding
  static constexpr float kFallTime = 0.5f;  // seconds the fall parameter stays set

  // The animation states of RiderState; each is also the row of Animator settings that SetAnimState applies.
  enum RiderStateCode : int {
    kRiding = 0,
    kOnJumpSurface = 1,
    kStuntLaunch = 2,  // launched with a stunt
    kLanding = 3,
    kOnFollower = 4,  // on a track follower
  };

  // ---- scene data ----
  Ref<trackway::Animator> Animator;
  float Lean = 0.0f;
  Ref<GameObject> JetObject;
  Ref<GameObject> SteerObject;
  Ref<GameObject> Body;
  Ref<GameObject> FinishAnchor;
  Ref<GameObject> RideAnchor;
  float BlendProgress = 0.0f;
  float BlendDelay = 0.0f;
  Ref<ParticleSystem> DustEffect;
  Ref<ParticleSystem> SprayEffect;
  Ref<GameObject> Attachment;
  Ref<GameObject> AttachmentPrefab;
  Ref<GameObject> BoostEffect;
  Ref<GameObject> BoostEffectPrefab;
  Ref<TrackRunner> Runner;
  Ref<CraftController> Craft;
  Ref<ItemModelApplier> ItemApplier;
  // ---- state ----
  Vector3 JetScale{1.0f, 0.5f, 1.0f};
  float JetRate = 0.0f;
  int RiderState = kRiding;
  float StateHold = 0.0f;
  float FallTime = 0.0f;
  float IdleTime = 0.0f;
  // Animator parameter ids.
  int SteerRightParam = trackway::Animator::StringToHash(flow_config::kRiderSteerRightParam);
  int SteerLeftParam = trackway::Animator::StringToHash(flow_config::kRiderSteerLeftParam);
  int FallParam = trackway::Animator::StringToHash(flow_config::kRiderFallParam);
  int FinishParam = trackway::Animator::StringToHash(flow_config::kRiderFinishParam);
  int SpeedParam = trackway::Animator::StringToHash(flow_config::kRiderSpeedParam);
  int ReversedParam = trackway::Animator::StringToHash(flow_config::kRiderReversedParam);
  int FollowerParam = trackway::Animator::StringToHash(flow_config::kRiderFollowerParam);
  int StuntParam = trackway::Animator::StringToHash(flow_config::kRiderStuntParam);
  int LandParam = trackway::Animator::StringToHash(flow_config::kRiderLandParam);
  int RampParam = trackway::Animator::StringToHash(flow_config::kRiderRampParam);
  int IdleTimeParam = trackway::Animator::StringToHash(flow_config::kRiderIdleTimeParam);
  // The stunt layer's index; -1 until Start finds it.
  int StuntLayer = -1;
  bool JetHidden = false;
  bool AttachmentStunt = false;

  void Reflect(Fields& f) override;

  void Start() override;
  void Update() override;
  // Back to the riding pose without effects (the argument is ignored).
  void ResetState(bool keepProgress) override;

  // A new animation state (a RiderStateCode; other codes take the kRiding row) with its variant: the reversed
  // flag for kOnJumpSurface and kLanding, the stunt kind for kStuntLaunch. Nothing when the state is the
  // current one.
  void SetAnimState(int state, int variant);
  // The fall parameter on for half a second.
  void Fall();
  // The riding pose, kRiding, the body on its ride anchor.
  void ResetPose();
  // Removes and destroys the trail.
  void DropAttachment();
  // On makes the trail when there is none; off releases it to fade out.
  void SetTrail(bool on);
  // The body to an anchor: at once, or gradually after a short delay (one step per call, by the fixed step).
  void MoveBodyTo(GameObject* anchor, bool gradual);

  // The steps of game state 4, and their parts.
  void RunningStep();
  void EffectsStep();
  void BrakeSurfaceCheck();
  void AttachmentStep(bool stunt, bool show);

 private:
  // The finished state's one-time block.
  void FinishStep();
  // The boost effect released to fade out under the game state's object.
  void ReleaseBoostEffect();
  void SetEmission(ParticleSystem* ps, float rate);
  void SetBool(int id, bool v);
  // The object released effects are moved under so that they outlive the rider's hierarchy.
  Transform* ReleaseParent() const;
  int LeanBonus() const;
  int LeanLimitBonus() const;
};

class GroundMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(GroundMarker, MonoBehaviour)

 public:
  Ref<GameObject> StretchObject;
  Ref<GameObject> Marker;
  bool PlaceOnce = false;
  float MaxDistance = 60.0f;
  LayerMask Layers;
  Vector3 Scale = Vector3::one();
  RaycastHit LastHit;
  float Timer = 0.0f;
  bool Done = false;

  void Reflect(Fields& f) override;

  void Start() override;
  void FixedUpdate() override;
  // Lets a placed-once marker be placed again (a target of scene events).
  void Rearm() { Done = false; }

 private:
  void Place(const RaycastHit& hit);
};

}  // namespace trackway
