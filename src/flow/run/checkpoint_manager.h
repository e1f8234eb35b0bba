#pragma once
// The run's checkpoints and what a crash leads to. The manager sits on the craft's object (a child of the
// runner's anchor), so its own transform is the craft's and a respawn moves it.
//
// The first steer of a level makes the first checkpoint; checkpoint gates add more. A crash breaks the craft
// apart and costs a life on a normal level (nothing in built-in scene A), or ends the run on a distance or
// objective level. Once the player has let go of the steering (at least 0.1 s after the crash) the next steer
// respawns at the last checkpoint while lives remain; the restart goes back to the first one. Both reset
// every track object: at a respawn pickups always keep their progress and the other objects keep it only past
// the first checkpoint; a restart keeps nothing.
#include <memory>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class CraftController;
class Fields;
class FollowCamera;
class TrackRunner;
class TrackSpline;

// The situation at one checkpoint, made only by CheckpointManager::RecordCheckpoint.
struct CheckpointRecord {
  Ref<TrackSpline> Spline;
  Vector3 Position;  // the runner's anchor in world space
  float TrackPosition = 0.0f;
  Quaternion Rotation;  // the craft's world rotation
  Ref<GameObject> CameraPoint;
  float RunTime = 0.0f;
  int ItemCount = 0;
  float FarClip = 0.0f;
};

class CheckpointManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(CheckpointManager, MonoBehaviour)

 public:
  // The hold timer's start value after an arming, its fall per second, and the value below which a let-go
  // counts (so the player must let go at least 0.1 s after the arming).
  static constexpr float kHoldStart = 1.0f;
  static constexpr float kHoldFallRate = 2.0f;
  static constexpr float kHoldRelease = 0.8f;
  // The rate of the craft's track-offset ease at a respawn: high enough to snap back at once.
  static constexpr int kOffsetSnapRate = 1000;
  // The camera punch of a crash: toward a point this far along world x and back, swinging, in real time.
  static constexpr float kCameraPunchDistance = 2.0f;
  static constexpr float kCameraPunchSeconds = 0.35f;
  static constexpr float kCameraPunchAmplitude = 0.5f;
  static constexpr float kCameraPunchPeriod = 0.1f;

  Ref<CraftController> Craft;
  Ref<TrackRunner> Runner;
  Ref<FollowCamera> Camera;
  Ref<GameObject> WreckTemplate;
  std::shared_ptr<CheckpointRecord> FirstRecord;
  std::shared_ptr<CheckpointRecord> LastRecord;
  std::vector<std::shared_ptr<CheckpointRecord>> Records;
  bool StartRecorded = false;
  float HoldTimer = 0.0f;
  bool Armed = false;
  bool Held = false;

  // A crash: called by hazards, strike traps and link obstacles.
  void OnCrash();
  // A record of the current situation becomes the last one (and the first, when there is none yet).
  void RecordCheckpoint();
  // Armed and held: the next steer after letting go respawns, or ends a finished run.
  void ArmRespawn();
  // Respawns at the last checkpoint (in game state 0, one checkpoint further back). Nothing before the
  // first checkpoint exists.
  void Respawn();
  // Back to the first checkpoint; later checkpoints are made anew. Nothing before the first exists.
  void Restart();
  // Puts craft, runner, camera and the run's time and items back to the record; game state 2.
  void RespawnAt(const std::shared_ptr<CheckpointRecord>& record, bool snap);
  // The level's first checkpoint, once per level load: made by the first steer, or by a run that starts by
  // itself (the built-in scenes), so that a crash before any checkpoint has a place to respawn at.
  void RecordStartCheckpoint();

  void Awake() override;
  void Update() override;

 private:
  // The first steer of the level makes the first checkpoint.
  void RecordStart();
  // Punches the follow camera's position toward +x and back.
  void PunchCamera();
  // ResetState on every active track object: pickups get pickupsKeep, the others othersKeep.
  static void ResetTrackObjects(bool pickupsKeep, bool othersKeep);
};

}  // namespace trackway
