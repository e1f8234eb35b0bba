/*
 * Finds a float field of the target by name on each update, through the target's own Reflect, and
 * overwrites it.
 */
#include "track/spline/run_speed_relay.h"

#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/core/fields.h"

namespace trackway {

void RunSpeedRelay::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("TargetField", TargetField);
  f("Factor", Factor);
}

void RunSpeedRelay::Start() { Runner = Object::FindObjectOfType<TrackRunner>(); }

void RunSpeedRelay::Update() {
  if (!Target) return;
  Fields finder = Fields::Finder(TargetField.c_str());
  Target->Reflect(finder);
  float* value = finder.found<float>();
  if (!value) return;
  const GameState* state = GameState::Instance();
  // With Factor 2 and a runner speed of 45 the field becomes 2 * 45 / 30 = 3.
  const bool running = state && state->State == GameState::kRunning && Runner;
  *value = running ? Factor * Runner->Speed / kStartSpeed : 0.0f;
}

}  // namespace trackway
