#pragma once
// The craft's sounds: the engine loop, whose pitch and volume rise while a control is held and fall back to
// idle when both are let go; the follower loop while the craft rides a track follower; and the event sounds
// that the craft asks for by id. During a run the craft's own audio listener is the active one.
#include <array>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CraftController;
class Fields;

class CraftAudio : public MonoBehaviour {
  TRACKWAY_COMPONENT(CraftAudio, MonoBehaviour)

 public:
  // The sources of the engine loop and the follower loop.
  static constexpr int kEngineSource = 0;
  static constexpr int kFollowerSource = 5;
  // Engine pitch and volume: the rise per second while steering (up to pitch 1), the idle values they fall
  // back to, and the rate of that fall; the idle pitch at which no fall is run.
  static constexpr float kPitchRise = 5.0f;
  static constexpr float kVolumeRise = 1.0f;
  static constexpr float kMaxSteerPitch = 1.0f;
  static constexpr float kIdlePitch = 0.3f;
  static constexpr float kIdleVolume = 0.2f;
  static constexpr float kRampRate = 2.0f;
  static constexpr float kRestPitch = 0.2f;
  // The follower loop's pitch target and rate, and the pitch a landing caps it at.
  static constexpr float kFollowerPitch = 4.0f;
  static constexpr float kFollowerPitchRate = 1.2f;
  static constexpr float kLandingFollowerPitch = 2.0f;

  // Sound ids that the craft asks for.
  enum SoundId : int {
    kSoundFour = 4,
    kSoundWreck = 6,
    kSoundLaunch = 7,
    kSoundLanding = 8,
    kSoundFollowerAttach = 9,
    kSoundTen = 10,
    kSoundEleven = 11,
    kSoundTwelve = 12,
    kSoundThirteen = 13,
    kSoundFourteen = 14,
    kSoundLinkTaken = 15,
    kSoundLinkReleased = 16,
    kSoundSlowMotion = 17,
    kSoundLinkReleasedB = 18,
    kSoundLinkTakenB = 19,
    kSoundHit = 20,
  };

  // ---- fields (scene data: the craft and its sources) ----
  Ref<CraftController> Craft;
  std::vector<Ref<AudioSource>> Sources;
  float EnginePitch = 0.0f;
  float RampTime = 0.0f;
  float EngineVolume = 0.0f;
  // The id of the last sound asked for (0 before any).
  int LastSound = 0;

  void Reflect(Fields& f) override;

  // Plays the event sound of the id; ids without a sound, or whose source is missing, do nothing.
  void PlaySound(int id);
  // Switches the craft's listener off again.
  void DisableListener();

  void Start() override;
  void Update() override;

  // The source of the index, or null when the list has none there.
  AudioSource* SourceAt(int index) const;
};

}  // namespace trackway
