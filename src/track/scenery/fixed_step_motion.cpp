/*
 * Drives the translator and the turner through shared templates, which rely on both classes having
 * the same field names. Start makes the current step its own target with easing finished, so the
 * step stays constant until SetTargetStep restarts the easing. A target set before Start is lost,
 * because Start overwrites it.
 */
#include "track/scenery/fixed_step_motion.h"

#include "flow/run/game_state.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace trackway {

namespace {

// The shared step of both components: hold outside state 4 when asked, apply the step, ease it.
template <class Motion, class Apply>
void FixedStep(Motion& m, Apply apply) {
  if (m.OnlyWhileRunning) {
    GameState* state = GameState::Instance();
    if (!state || state->State != GameState::kRunning) return;
  }
  // Applied before easing, so the first step after a new target still uses the old value.
  apply(m.Step);
  if (m.EaseProgress < 1.0f) {
    m.EaseProgress += Time::fixedDeltaTime() * m.EaseRate;
    // Eases from the current step, not from the starting one, so it runs ahead of a linear blend:
    // from 0 to 1 with progress 0.1, 0.2 and 0.3, the step becomes 0.1, 0.28 and 0.496.
    m.Step = Vector3::Lerp(m.Step, m.TargetStep, m.EaseProgress);
  }
}

template <class Motion>
void ReflectMotion(Motion& m, Fields& f) {
  f("OnlyWhileRunning", m.OnlyWhileRunning);
  f("Step", m.Step);
  f("EaseRate", m.EaseRate);
}

template <class Motion>
void SetTarget(Motion& m, float x, float y, float z, float rate) {
  m.EaseRate = rate;
  m.TargetStep = {x, y, z};
  m.EaseProgress = 0.0f;
}

}  // namespace

void FixedStepTranslator::Reflect(Fields& f) {
  Super::Reflect(f);
  ReflectMotion(*this, f);
}

void FixedStepTranslator::SetTargetStep(float x, float y, float z, float rate) {
  SetTarget(*this, x, y, z, rate);
}

void FixedStepTranslator::Start() {
  TargetStep = Step;
  EaseProgress = 1.0f;
}

void FixedStepTranslator::FixedUpdate() {
  FixedStep(*this, [this](const Vector3& step) { transform()->Translate(step, Space::Self); });
}

void FixedStepTurner::Reflect(Fields& f) {
  Super::Reflect(f);
  ReflectMotion(*this, f);
}

void FixedStepTurner::SetTargetStep(float x, float y, float z, float rate) {
  SetTarget(*this, x, y, z, rate);
}

void FixedStepTurner::Start() {
  TargetStep = Step;
  EaseProgress = 1.0f;
}

void FixedStepTurner::FixedUpdate() {
  FixedStep(*this, [this](const Vector3& step) { transform()->Rotate(step, Space::Self); });
}

}  // namespace trackway
