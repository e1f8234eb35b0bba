/*
 * Mixes the craft's loops each frame and starts event sounds on request. Update decides from the
 * game state and the runner's state whether the loops may sound, then moves the engine's pitch and
 * volume with the steering and the follower's pitch while the craft rides one. PlaySound maps an
 * id to a source and, for a launch or a landing, also changes the follower loop. Both paths go
 * through SourceAt, so a missing source leaves its sound out.
 */
#include "flow/craft/craft_audio.h"

#include "flow/audio/audio_manager.h"
#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace trackway {

namespace {

// The source that each sound id plays (-1: none).
int SourceOfSound(int id) {
  // Ids are not source indexes. kSoundFour and kSoundLanding share source 4, so one is not started
  // while the other still plays.
  switch (id) {
    case CraftAudio::kSoundFour: return 4;
    case CraftAudio::kSoundWreck: return 7;
    case CraftAudio::kSoundLaunch: return 3;
    case CraftAudio::kSoundLanding: return 4;
    case CraftAudio::kSoundFollowerAttach: return 17;
    case CraftAudio::kSoundTen: return 9;
    case CraftAudio::kSoundEleven: return 11;
    case CraftAudio::kSoundTwelve: return 10;
    case CraftAudio::kSoundThirteen: return 6;
    case CraftAudio::kSoundFourteen: return 8;
    case CraftAudio::kSoundLinkTaken: return 12;
    case CraftAudio::kSoundLinkReleased: return 13;
    case CraftAudio::kSoundSlowMotion: return 14;
    case CraftAudio::kSoundLinkReleasedB: return 15;
    case CraftAudio::kSoundLinkTakenB: return 16;
    case CraftAudio::kSoundHit: return 18;
    default: return -1;
  }
}

void PlayIfSilent(AudioSource* source) {
  if (source && !source->isPlaying()) source->Play();
}

}  // namespace

void CraftAudio::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Craft", Craft);
  f("Sources", Sources);
}

AudioSource* CraftAudio::SourceAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Sources.size())) return nullptr;
  return Sources[static_cast<size_t>(index)].get();
}

void CraftAudio::Start() {
  // The manager's listener goes off before the craft's own goes on, so that the two do not listen
  // together.
  if (AudioManager* audio = AudioManager::Instance()) audio->SetListenerEnabled(false);
  if (auto* listener = GetComponent<AudioListener>()) listener->setEnabled(true);
}

void CraftAudio::DisableListener() {
  if (auto* listener = GetComponent<AudioListener>()) listener->setEnabled(false);
}

void CraftAudio::Update() {
  AudioSource* engine = SourceAt(kEngineSource);
  AudioSource* follower = SourceAt(kFollowerSource);
  GameState* gs = GameState::Instance();
  // Without a game state or a runner the craft counts as running and cruising, so the engine is
  // heard.
  const int state = gs ? gs->State : GameState::kRunning;
  TrackRunner* runner = Craft ? Craft->Runner.get() : nullptr;
  const int runState = runner ? runner->RunState : TrackRunner::kCruise;
  const bool silent = state == GameState::kRunOver || state == GameState::kCrashed ||
                      state == GameState::kPaused || runState == TrackRunner::kIdle ||
                      runState == TrackRunner::kCountdown;
  if (silent) {
    if (engine) engine->Stop();
    if (follower) follower->Stop();
  } else {
    PlayIfSilent(engine);
  }

  if (engine) {
    RunController* run = RunController::Instance();
    const bool steering = run && (run->LeftPressed || run->RightPressed);
    const float dt = Time::deltaTime();
    if (steering) {
      // The pitch test bounds the volume too: from the idle 0.3 the pitch reaches 1 in about 0.14
      // s, and the volume rises from 0.2 to about 0.34. The values reached are kept as the start
      // of the fall.
      if (engine->pitch() < kMaxSteerPitch) {
        engine->setPitch(engine->pitch() + kPitchRise * dt);
        engine->setVolume(engine->volume() + kVolumeRise * dt);
        EnginePitch = engine->pitch();
        EngineVolume = engine->volume();
      }
      RampTime = 0.0f;
    } else if (engine->pitch() != kRestPitch) {
      // The fall takes half a second from the kept values: 0.25 s after letting go at pitch 1,
      // RampTime is 0.5 and the pitch 0.65.
      RampTime += kRampRate * dt;
      engine->setPitch(Mathf::Lerp(EnginePitch, kIdlePitch, RampTime));
      engine->setVolume(Mathf::Lerp(EngineVolume, kIdleVolume, RampTime));
    }
  }

  if (follower && Craft && Craft->CraftState == CraftController::kOnFollower) {
    // Each frame closes a share of the gap to 4: at dt 0.02 the share is 0.024, so pitch 2 becomes
    // 2.048.
    if (follower->isPlaying())
      follower->setPitch(
          Mathf::Lerp(follower->pitch(), kFollowerPitch, Time::deltaTime() * kFollowerPitchRate));
    else
      follower->Play();
  }
}

void CraftAudio::PlaySound(int id) {
  // Recorded even when the id has no source, so LastSound tells what was asked for, not what was
  // heard.
  LastSound = id;
  AudioSource* source = SourceAt(SourceOfSound(id));
  if (!source) return;
  switch (id) {
    case kSoundLaunch:
      PlayIfSilent(source);
      if (AudioSource* follower = SourceAt(kFollowerSource)) follower->Stop();
      return;
    case kSoundLanding:
      if (AudioSource* follower = SourceAt(kFollowerSource);
          follower && follower->pitch() > kLandingFollowerPitch)
        follower->setPitch(kLandingFollowerPitch);
      PlayIfSilent(source);
      return;
    // Started afresh even if it is still playing, unlike the other event sounds.
    case kSoundSlowMotion: source->Play(); return;
    default: PlayIfSilent(source); return;
  }
}

}  // namespace trackway
