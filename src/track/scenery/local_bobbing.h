#pragma once
// Scenery motion on three local axes: each axis with an amplitude A runs a ping-pong of length |A| (towards
// negative values when A is negative) at Speed, shifted by its phase; an axis of amplitude 0 stays put. The
// offsets are added to the local position the object had at Start. Random phases (1..5 on each axis) are
// drawn at Start and at every Configure when RandomPhase is set.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class LocalBobbing : public MonoBehaviour {
  TRACKWAY_COMPONENT(LocalBobbing, MonoBehaviour)

 public:
  float Speed = 1.0f;
  float AmplitudeX = 0.0f;
  float AmplitudeY = 0.0f;
  float AmplitudeZ = 0.0f;
  bool RandomPhase = false;
  Vector3 Phase;
  Vector3 StartLocalPosition;
  Vector3 Offset;
  float Clock = 0.0f;

  void Reflect(Fields& f) override;

  // New amplitudes and speed, the clock from 0 (and new phases when they are random).
  void Configure(float speed, float ax, float ay, float az);

  void Start() override;
  void Update() override;

 private:
  void DrawPhases();
};

}  // namespace trackway
