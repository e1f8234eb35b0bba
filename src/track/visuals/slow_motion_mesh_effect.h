#pragma once
// A spline mesh over a random stretch of the track, shown only while slow motion is on (time scale below 1).
// Each reset picks a new stretch of SectionLength between MinStart and MaxEnd for its own builder and the
// mirror builder.
#include "flow/run/track_object.h"

namespace trackway {

class Fields;
class Renderer;
class SplineMeshBuilder;

class SlowMotionMeshEffect : public TrackObject {
  TRACKWAY_COMPONENT(SlowMotionMeshEffect, TrackObject)

 public:
  float SectionLength = 0.2f;
  float MinStart = 0.0f;
  float MaxEnd = 1.0f;
  Ref<SplineMeshBuilder> MirrorBuilder;
  Ref<SplineMeshBuilder> Builder;
  Ref<trackway::Renderer> Renderer;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void ResetState(bool keepProgress) override;
};

}  // namespace trackway
