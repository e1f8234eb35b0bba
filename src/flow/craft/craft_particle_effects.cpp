/*
 * Turns the craft's state into particle output by polling it each frame. Streams are switched to
 * match the current state, while bursts fire on a change between the stored flags and counts of
 * the last frame and those of this one. Start seeds the airborne flag and the item count, so what
 * was already true then does not count as a change.
 */
#include "flow/craft/craft_particle_effects.h"

#include "flow/craft/craft_controller.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "particles/particle_simulator.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"

namespace trackway {

void CraftParticleEffects::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Craft", Craft);
  f("Trail", Trail);
  f("Boost", Boost);
  f("Landing", Landing);
  f("Splash", Splash);
  f("Wreck", Wreck);
  f("Sparks", Sparks);
  f("LandingCount", LandingCount);
  f("SplashCount", SplashCount);
  f("WreckCount", WreckCount);
  f("SparkCount", SparkCount);
  f("BurstVelocityMin", BurstVelocityMin);
  f("BurstVelocityMax", BurstVelocityMax);
}

void CraftParticleEffects::Start() {
  if (!Craft) Craft = Object::FindObjectOfType<CraftController>();
  CraftController* craft = Craft.get();
  if (!craft) return;
  // The streams follow the craft.
  for (ParticleSimulator* s : {Trail.get(), Boost.get()})
    if (s) s->sourceTransform = craft->transform();
  airborne_ = craft->Airborne || craft->Launched;
  if (RunStats* stats = RunStats::Instance()) items_ = stats->ItemCount();
}

void CraftParticleEffects::Switch(ParticleSimulator* system, bool on) {
  // SetEmit is called only on a change. A system that is not ready is skipped and tried again next
  // frame, since Update repeats the request.
  if (system && system->emit != on && system->IsReady()) system->SetEmit(on);
}

void CraftParticleEffects::Burst(ParticleSimulator* system, int count) {
  CraftController* craft = Craft.get();
  // A count of zero or less turns a burst off and leaves Bursts unchanged.
  if (!system || !craft || count <= 0) return;
  system->EmitBurst(count, craft->transform()->position(), BurstVelocityMin, BurstVelocityMax,
                    Color32(255, 255, 255, 255));
  ++Bursts;
}

void CraftParticleEffects::Update() {
  CraftController* craft = Craft.get();
  if (!craft) return;
  const GameState* state = GameState::Instance();
  const bool running = state && state->State == GameState::kRunning;
  const bool wrecked =
      craft->CraftState == CraftController::kWrecked || (state && state->State == GameState::kCrashed);
  Switch(Trail.get(), running && !craft->Airborne && !wrecked);
  const TrackRunner* runner = craft->Runner.get();
  Switch(Boost.get(), running && runner && runner->BoostTime > 0.0f);
  // A launch or a fall ends on the ground.
  const bool airborne = craft->Airborne || craft->Launched;
  // Coming down in a wreck gives no landing burst, but airborne_ is still updated, so that landing
  // is not made up for later.
  if (airborne_ && !airborne && !wrecked) {
    if (craft->SurfaceTag == flow_config::kLandingEffectTag)
      Burst(Splash.get(), SplashCount);
    else
      Burst(Landing.get(), LandingCount);
  }
  airborne_ = airborne;
  if (wrecked && !wrecked_) Burst(Wreck.get(), WreckCount);
  wrecked_ = wrecked;
  if (RunStats* stats = RunStats::Instance()) {
    // The burst has a fixed size: going from 3 to 5 items in one frame gives one burst of
    // SparkCount. A count that drops just becomes the new base.
    if (stats->ItemCount() > items_) Burst(Sparks.get(), SparkCount);
    items_ = stats->ItemCount();
  }
}

}  // namespace trackway
