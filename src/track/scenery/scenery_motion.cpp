/*
 * Moves, turns and scales scenery directly through the transform. Bobbing and Wobble compute their
 * pose from the game time, so the frame rate does not alter their path, while Spinner adds a step
 * to the pose it finds and RandomScalePulse counts down in fixed steps. Bobbing and the pulse
 * build on the pose captured at Start.
 */
#include "track/scenery/scenery_motion.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"

namespace trackway {

void Bobbing::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Travel", Travel);
}

void Bobbing::Start() {
  Position = transform()->position();
  BaseZ = Position.z;
}

void Bobbing::Update() {
  // At time 1.5 the ping-pong gives 0.5 and the easing half of Travel, 2 for the default 4.
  Position.z = BaseZ + Mathf::SmoothStep(0.0f, Travel, Mathf::PingPong(Time::time(), 1.0f));
  transform()->setPosition(Position);
}

void Wobble::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Frequency", Frequency);
  f("Amplitude", Amplitude);
  f("RandomPhase", RandomPhase);
}

void Wobble::Start() { Phase = RandomPhase ? static_cast<float>(Random::Range(0, kMaxRandomPhase)) : 0.0f; }

void Wobble::Update() {
  // Phase is added in seconds, before the frequency: at Frequency 0.25 a phase of 1 is a quarter
  // cycle.
  const float s = std::sin(Frequency * (Phase + Time::time()) * 2.0f * Mathf::PI);
  transform()->setLocalRotation(Quaternion::Euler(Amplitude * 90.0f * s));
}

void Spinner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Speed", Speed);
}

void Spinner::Update() {
  transform()->RotateAround(Vector3::zero(), Vector3::up(), Speed * Time::deltaTime());
}

void RandomScalePulse::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Step", Step);
  f("Range", Range);
  f("Uniform", Uniform);
  f("Interval", Interval);
}

void RandomScalePulse::Start() {
  Timer = Interval;
  Scale = BaseScale = transform()->localScale();
}

void RandomScalePulse::FixedUpdate() {
  Timer -= Time::fixedDeltaTime();
  if (Timer >= 0.0f) return;
  const float c = Random::Range(0.0f, Range);
  if (Uniform) {
    const float d = c + Step.x;
    Scale += Vector3(d, d, d);
  } else {
    // Each axis grows by the draw plus its own step.
    Scale += Vector3(c + Step.x, c + Step.y, c + Step.z);
  }
  transform()->setLocalScale(Scale);
  // Both signs flip together: Range 0.2 and Step 0.1 grow this pulse, then -0.2 and -0.1 shrink
  // the next.
  Range = -Range;
  Step = -Step;
  Timer = Interval;
  // Only the field returns to the base, so pulses do not add up; the transform shows this one
  // until the next.
  Scale = BaseScale;
}

}  // namespace trackway
