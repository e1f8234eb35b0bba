#pragma once
// Swells a spline mesh around the runner while the runner is inside the mesh's stretch of track (widened by
// Width at both ends): the mesh is rebuilt every frame while inside, and once more on leaving, with each
// sample scaled by 1 + cos(d / Width) within Width of the runner (d the distance along the spline).
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class SplineMeshBuilder;
class TrackRunner;

class RunnerMeshWindow : public MonoBehaviour {
  TRACKWAY_COMPONENT(RunnerMeshWindow, MonoBehaviour)

 public:
  // ---- fields (scene data: the mesh builder and the width) ----
  Ref<SplineMeshBuilder> MeshBuilder;
  Ref<TrackRunner> Runner;
  float Min = 0.0f;
  float Max = 0.0f;
  float Width = 1.5f;
  bool Inside = false;

  void Reflect(Fields& f) override;

  // The scale of the mesh sample at a fraction.
  Vector3 SampleScale(float fraction) const;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Coroutine StartRoutine();
  EventSubscription scale_;
};

}  // namespace trackway
