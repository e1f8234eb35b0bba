#pragma once
// The horizontally scrolled camera of a menu's 3-D scene. The horizontal axis or a mouse drag launches it
// along local x between MinX and MaxX; the velocity decays back to rest. Within 3.5 units of MaxX it slows to
// a tenth and finishes by itself: it drifts on, narrowing the view, until it leaves the range, then fades in
// its end sound and hands over to the scene's stage sequence, once. A position sound swells around x -508.
#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class AudioSource;
class Camera;
class Fields;
class StageSequenceScene;

class DragCamera : public MonoBehaviour {
  TRACKWAY_COMPONENT(DragCamera, MonoBehaviour)

 public:
  static constexpr float kFinishZone = 3.5f;
  static constexpr float kFinishFov = 34.0f;

  float MinX = -8.6f;
  float MaxX = 31.0f;
  float DragSpeed = 1.3f;
  Ref<StageSequenceScene> StageScene;
  Ref<trackway::Camera> Camera;
  Vector3 LastMouse;
  float Velocity = 0.0f;
  float LaunchVelocity = 0.0f;
  float Decay = 0.0f;
  bool Finishing = false;
  bool Done = false;
  Ref<AudioSource> PositionSound;
  Ref<AudioSource> EndSound;

  void Reflect(Fields& f) override;

  // Moving toward MaxX below it, or toward MinX above it; false at rest.
  bool InRange() const;

  void Start() override;
  void Update() override;

 private:
  void FinishStep(float dt);
  void MoveStep(float dt);
  Coroutine EndSoundRoutine();
};

}  // namespace trackway
