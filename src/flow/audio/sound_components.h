#pragma once
// Small components that make a level's sounds: a player of an audio-manager sound on a chosen engine event,
// a setter of the Doppler level of the sources on its object, and two trigger zones that react to the
// player's craft entering them, one moving the mixer to a snapshot (once until the next reset), one playing
// its source (on every entry).
#include <optional>
#include <string>
#include <vector>

#include "flow/run/track_object.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/math/color.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"

namespace trackway {

class Fields;

// The event on which an EventSoundPlayer plays, and the tags of the colliders that count.
struct EventSoundTrigger {
  enum Kind : int {
    kTriggerEnter = 0,
    kTriggerExit = 1,
    kEnable = 2,   // the object becomes enabled
    kDisable = 3,  // the object becomes disabled
  };
  int Kind = kTriggerEnter;
  // When present, only colliders with one of these tags count.
  std::optional<std::vector<std::string>> Tags;

  void Reflect(Fields& f);
};

class EventSoundPlayer : public MonoBehaviour {
  TRACKWAY_COMPONENT(EventSoundPlayer, MonoBehaviour)

 public:
  // Seconds during which the 2-D trigger messages do not play again.
  static constexpr float kCooldown = 0.3f;

  int SoundId = 0;
  std::optional<EventSoundTrigger> Trigger;
  float Cooldown = 0.0f;

  void Reflect(Fields& f) override;

  // Plays the sound with the entry's own pitch and volume and starts the cooldown.
  void Play();

  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  // The 2-D trigger messages (flat physics sends none yet); they play only while the cooldown is over.
  void OnTriggerEnter2D(Collider2D* other);
  void OnTriggerExit2D(Collider2D* other);
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Plays when the trigger is of the kind and the tag counts.
  void Check(const std::string& tag, int kind);
};

class DopplerLevelSetter : public MonoBehaviour {
  TRACKWAY_COMPONENT(DopplerLevelSetter, MonoBehaviour)

 public:
  float DopplerLevel = 1.0f;

  void Reflect(Fields& f) override;
  void Start() override;
};

class MixerSnapshotZone : public TrackObject {
  TRACKWAY_COMPONENT(MixerSnapshotZone, TrackObject)

 public:
  Color GizmoColor = Color(0.2f, 0.4f, 0.5f, 0.75f);
  Ref<AudioMixerSnapshot> Snapshot;
  float TransitionTime = 0.0f;
  Ref<Collider> ZoneCollider;

  void Reflect(Fields& f) override;
  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void ResetState(bool keepProgress) override;
};

class SoundTriggerZone : public TrackObject {
  TRACKWAY_COMPONENT(SoundTriggerZone, TrackObject)

 public:
  Ref<AudioSource> ZoneSource;

  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void ResetState(bool keepProgress) override;
};

}  // namespace trackway
