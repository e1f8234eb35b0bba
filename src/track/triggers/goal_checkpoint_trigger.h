#pragma once
// A gate across the track: the finish line (Kind 1) or a checkpoint (Kind 2); other kinds only change their
// look. Passing the finish ends and evaluates the run and moves the game to state 7 (finished, coasting); a
// checkpoint records where the craft will respawn (not on distance levels). A passed gate swaps to its
// reached material and closes its collider until a reset that does not keep progress.
#include <string>

#include "flow/run/track_object.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/math/color.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "track/track_config.h"

namespace trackway {

class CheckpointManager;
class Fields;

class GoalCheckpointTrigger : public TrackObject {
  TRACKWAY_COMPONENT(GoalCheckpointTrigger, TrackObject)

 public:
  enum GateKind { kPlainGate = 0, kFinish = 1, kCheckpoint = 2 };

  Color GizmoColor{0.8f, 1.0f, 0.9f, 0.75f};
  std::string ReachedState = track_config::kGateReachedState;
  std::string RestState = track_config::kGateRestState;
  int Kind = kPlainGate;
  Ref<Material> ReachedMaterial;
  Ref<Material> RestMaterial;
  Ref<trackway::Renderer> Renderer;
  Ref<trackway::Animator> Animator;
  Ref<AudioSource> Sound;
  Ref<CheckpointManager> Checkpoints;
  Ref<trackway::Collider> Collider;

  void Reflect(Fields& f) override;

  void Awake() override;
  void OnTriggerEnter(trackway::Collider* other) override;
  // A reset that keeps progress leaves a passed gate passed (only its material returns).
  void ResetState(bool keepProgress) override;
  // Editor drawing: the headless player draws nothing.
  void OnDrawGizmos() {}

 private:
  void PlayReached();
};

}  // namespace trackway
