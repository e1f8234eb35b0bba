/*
 * Walks an object along a spline and plays its audio source once the spline is ready. The start
 * routine sets the fraction, waits, places the object and then starts the sound. Walk carries
 * Fraction and Forward from one call to the next, and outside play mode only holds the object at
 * its start.
 */
#include "track/spline/spline_walker_with_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "track/spline/spline_walk.h"

namespace trackway {

void SplineWalkerWithSound::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("Clamping", Clamping);
  f("Orient", Orient);
  f("FastMove", FastMove);
  f("ByDistance", ByDistance);
  f("StartFraction", StartFraction);
  f("Speed", Speed);
  f("Forward", Forward);
  f("UpdateMode", UpdateMode);
}

void SplineWalkerWithSound::Start() { StartCoroutine(StartRoutine()); }

Coroutine SplineWalkerWithSound::StartRoutine() {
  Fraction = StartFraction;
  // The sign is dropped, so Forward alone decides the direction.
  Speed = Mathf::Abs(Speed);
  CachedTransform = transform();
  if (!Spline) co_return;
  while (Spline && !Spline->isInitialized()) co_await NextFrame{};
  // The wait also ends when the spline disappears, so it is tested again before use.
  if (!Spline) co_return;
  SplineWalk::PlaceAt(*Spline, *transform(), StartFraction, Orient);
  if (auto* source = GetComponent<AudioSource>()) source->Play();
}

void SplineWalkerWithSound::Walk() {
  if (!Spline || !Spline->isInitialized()) return;
  if (!Application::isPlaying()) {
    SplineWalk::PlaceAt(*Spline, *transform(), StartFraction, Orient);
    return;
  }
  SplineWalk walk{Orient, FastMove, ByDistance, Clamping};
  walk.Step(*Spline, *transform(), Fraction, Forward, Speed);
}

}  // namespace trackway
