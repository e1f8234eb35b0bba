/*
 * Adds a linear back-and-forth offset on each local axis to the position captured at Start. Update
 * advances the clock, scales it by Speed and rewrites the local position from that base, so Start
 * has to run first and other writes to the local position are replaced on the next frame.
 */
#include "track/scenery/local_bobbing.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"

namespace trackway {

namespace {

float AxisOffset(float clock, float amplitude, float phase) {
  if (amplitude == 0.0f) return 0.0f;
  // PingPong gets the magnitude and the sign returns afterwards: amplitude -2 with clock + phase 3
  // folds to 1 and yields -1.
  const float run = Mathf::PingPong(clock + phase, std::fabs(amplitude));
  return amplitude < 0.0f ? -run : run;
}

}  // namespace

void LocalBobbing::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Speed", Speed);
  f("AmplitudeX", AmplitudeX);
  f("AmplitudeY", AmplitudeY);
  f("AmplitudeZ", AmplitudeZ);
  f("RandomPhase", RandomPhase);
  f("Phase", Phase);
}

void LocalBobbing::DrawPhases() {
  const float x = Random::Range(1.0f, 5.0f);
  const float y = Random::Range(1.0f, 5.0f);
  const float z = Random::Range(1.0f, 5.0f);
  Phase = Vector3(x, y, z);
}

void LocalBobbing::Configure(float speed, float ax, float ay, float az) {
  // The captured start position stays, so a reconfigured object keeps moving about the same base.
  if (RandomPhase) DrawPhases();
  AmplitudeX = ax;
  AmplitudeY = ay;
  AmplitudeZ = az;
  Clock = 0.0f;
  Speed = speed;
}

void LocalBobbing::Start() {
  StartLocalPosition = transform()->localPosition();
  if (RandomPhase) DrawPhases();
}

void LocalBobbing::Update() {
  Clock += Time::deltaTime();
  const float t = Clock * Speed;
  Offset = Vector3(AxisOffset(t, AmplitudeX, Phase.x), AxisOffset(t, AmplitudeY, Phase.y),
                   AxisOffset(t, AmplitudeZ, Phase.z));
  transform()->setLocalPosition(StartLocalPosition + Offset);
}

}  // namespace trackway
