#pragma once
// Every collectible along the track is a Pickup; its Kind (0..10) selects what it prepares at Start, what it
// does when the craft touches it and how it comes back at a respawn or a restart:
//   0 run item            counted by the run statistics; its child Animator plays the collect
//   1 boost               the runner's boost with BoostAmount and BoostSpeed (-1: 1.5 x the maximum speed)
//   2 level token         replaced by ReplacementPrefab when the level's record already holds it
//   3 scene exit          leaves the run for another scene
//   4 extra life          one life more
//   5 coin bundle         coins added; taken once for good (saved)
//   6 slow motion         the craft's slow motion
//   7 trap trigger        the trap object strikes (nothing else; never counted as collected)
//   8 run item            as 0, but removed at every reset
//   9 sound item          plays its special clip when the run's extra count is 5
//   10 trap arming        arms the trap object's StrikeTrap
// Any other kind prepares nothing and runs only the common collect steps.
//
// A pickup is collected, and pulled towards the craft by the magnet, only while the game state is 4
// (running). 0.1 s after the collect it hides (renderers off, except run items, whose Animator carries the
// collect).
#include <string>

#include "flow/run/track_object.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"

namespace trackway {

class Fields;
class TimedActivator;
class TrackRunner;

class Pickup : public TrackObject {
  TRACKWAY_COMPONENT(Pickup, TrackObject)

 public:
  enum PickupKind {
    kRunItem = 0,
    kBoost = 1,
    kLevelToken = 2,
    kSceneExit = 3,
    kExtraLife = 4,
    kCoinBundle = 5,
    kSlowMotion = 6,
    kTrapTrigger = 7,
    kResetRunItem = 8,
    kSoundItem = 9,
    kTrapArming = 10,
  };
  // Seconds after the collect at which the pickup hides.
  static constexpr float kHideDelay = 0.1f;
  // A ground hit farther than this below a pickup shows no shadow.
  static constexpr float kShadowReach = 5.0f;
  // Height of a slow-motion pickup above the ground.
  static constexpr float kSlowMotionHeight = 2.2f;

  // The magnet: the pull starts inside MagnetRadius (plus the strength on objective levels) and its speed
  // caps at half the strength plus MagnetSpeedBase.
  static inline float MagnetRadius = 7.0f;
  static inline float MagnetSpeedBase = 8.0f;

  // ---- what the fixed step of every pickup reads, declared together so that it shares few cache lines ----
  // While set the per-step update does nothing (set 0.1 s after the collect, and by collectibles that hand a
  // pickup over). Scene data.
  bool Hidden = false;
  // State.
  bool Collected = false;
  // Settings (scene data).
  int Kind = 0;
  float SpinSpeed = 1.0f;
  float PulseSpeed = 1.0f;
  float PulseHeight = 0.0f;
  Ref<GameObject> Visual;
  Ref<GameObject> Billboard;
  // State.
  float CollectTimer = 0.0f;
  // The visual's transform, found again only when Visual names another object: the fixed step turns it
  // without reading the visual's game object, which on a large level is one wait on memory more.
  Ref<GameObject> SeenVisual;
  Transform* SeenVisualTransform = nullptr;

  // ---- settings (scene data) ----
  Ref<GameObject> Shadow;
  Ref<Material> ShadowMaterial;
  bool ShadowPulse = false;
  float ShadowOffset = 0.2f;
  float BoostSpeed = 0.0f;
  float BoostAmount = 0.0f;
  int ItemIndex = 0;
  Ref<GameObject> TrapObject;
  Ref<GameObject> ReplacementPrefab;
  int CoinAmount = 0;
  Ref<AudioClip> SpecialClip;
  // Made during the run: survives only a reset that keeps progress.
  bool SpawnedAtRunTime = false;

  // ---- state ----
  Ref<AudioSource> Sound;
  float ShadowBaseHeight = 0.0f;
  Vector3 ShadowScale;
  Vector3 ShadowRestScale;
  Vector3 VisualRestScale;
  Ref<TrackRunner> Runner;
  float MagnetSpeed = 0.0f;
  Vector3 StartLocalPosition;
  Ref<TimedActivator> Effect;
  bool Started = false;
  int GroundMask = 0;
  Ref<Animator> ChildAnimator;

  void Reflect(Fields& f) override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override;
  // Animation events reach the two engine-invoked operations by name.
  bool OnMessage(const std::string& name, const std::any& arg) override;

  // Respawn (true) and restart (false): what comes back depends on the kind (see the class comment).
  void ResetState(bool keepProgress) override;

  // Puts the shadow on the ground below (kinds 0, 7 and 8) or lifts the pickup off it (kind 6).
  void PlaceOnGroundNow() { PlaceOnGround(); }
  // Kind 7: hands the trap object over to the level (under the game state's object) and enables its trap,
  // while the runner and its craft still exist.
  void ReleaseTrap();

  // The pull towards the craft.
  void PullToCraft();
  void PlaceOnGround();
  // The transform of the visual, which must be live.
  Transform* VisualTransform();
  // Shadow, billboard and visual shown or hidden.
  void SetVisible(bool visible);

  // Kind 5: the save identifier of this bundle's taken flag (a tag in the coin balance's record file), made
  // from the level's name and the bundle's start position.
  std::string BundleKey() const;
  // Kind 5: whether the bundle was taken on an earlier visit. A coin save that cannot be read is logged and
  // kept aside, and the bundle counts as not taken.
  bool BundleTaken() const;
  // The name that keeps bundles of different levels apart: the current level's, else the scene's.
  std::string LevelName() const;

 private:
  // Kind 5: the coins join the balance, and the balance and the taken flag are stored in one write, so
  // neither can be kept without the other.
  void TakeBundle();
  void MakeEffect();
  // The magnet strength of the current level (0 when nothing gives one).
  float MagnetStrength(bool& objectiveLevel) const;
  void EnableCollider(bool enabled);
};

}  // namespace trackway
