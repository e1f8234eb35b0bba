/*
 * Rolls the coin wheels from the shown value to the current balance. Start sets the wheels without
 * a roll and adjusts the layout; after that Step compares the balance with shownValue and runs at
 * most one roll at a time.
 */
#include "ui/hud/coin_counter.h"

#include "flow/device_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/screen.h"
#include "progress/player_progress.h"
#include "ui/hud/odometer.h"

namespace trackway {

void CoinCounter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("layoutRoot", layoutRoot);
  f("wheels", wheels);
  f("tickSound", tickSound);
  f("endSound", endSound);
  f("pitchSpread", pitchSpread);
}

int CoinCounter::Balance() {
  PlayerProgress* progress = PlayerProgress::Instance();
  return progress ? progress->GetCoins() : 0;
}

void CoinCounter::Start() {
  shownValue = Balance();
  Odometer::Set(wheels, shownValue);
  if (!layoutRoot) return;
  Vector3 p = layoutRoot->localPosition();
  if (Screen::aspectRatio() < kNarrowAspect) p.z = kNarrowDepth;
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->AltLayout()) p.x -= kAltLayoutShift;
  layoutRoot->setLocalPosition(p);
}

void CoinCounter::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void CoinCounter::Step(float dt) {
  const int balance = Balance();
  if (balance != shownValue && rollTimer <= 0.0f) {
    // The speeds need the old value, so they are worked out before shownValue takes the new
    // balance.
    wheelSpeeds = Odometer::PrepareRoll(shownValue, balance - shownValue, wheels.size());
    shownValue = balance;
    rollTimer = kRollTime;
    if (tickSound) tickSound->Play();
  }
  if (!(rollTimer > 0.0f)) return;
  rollTimer -= dt;
  // With a spread of 0.5 the pitch climbs from about 1 to 1.5 over the roll; at 0.4 seconds left
  // it is 0.6 * 0.5 + 1 = 1.3.
  if (tickSound) tickSound->setPitch((1.0f - rollTimer) * pitchSpread + 1.0f);
  Odometer::Roll(wheels, wheelSpeeds, dt);
  // If the balance moved during the roll, the end is skipped and the next step starts another
  // roll.
  if (rollTimer > 0.0f || balance != shownValue) return;
  if (tickSound) tickSound->Stop();
  if (endSound) endSound->Play();
  // Summed steps need not stop exactly on the digits, so the wheels are set to the final value.
  Odometer::Set(wheels, shownValue);
}

}  // namespace trackway
