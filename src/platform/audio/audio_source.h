#pragma once
// Audio sources and the listener as state. A source plays its clip for the clip's length divided by |pitch|
// of real (unscaled) time, forever when looping; one-shots play beside it and count towards isPlaying. A
// source plays by itself when it becomes active and enabled (playOnAwake) and stops when disabled or
// deactivated.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"

namespace trackway {

class AudioSystem;

// One start of a sound, for tests and tools.
struct AudioPlayRecord {
  Ref<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool oneShot = false;
};

class AudioSource : public Behaviour {
  TRACKWAY_COMPONENT(AudioSource, Behaviour)

 public:
  AudioSource();
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  void setClip(AudioClip* c);
  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }
  bool mute() const { return mute_; }
  void setMute(bool m) { mute_ = m; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool p) { playOnAwake_ = p; }
  // How strongly the source's pitch follows its speed against the listener (0..5; nothing moves the pitch
  // here).
  float dopplerLevel() const { return dopplerLevel_; }
  void setDopplerLevel(float level);
  // The mixer group the source plays into; null: straight to the listener.
  AudioMixerGroup* outputAudioMixerGroup() const { return outputAudioMixerGroup_.get(); }
  void setOutputAudioMixerGroup(AudioMixerGroup* group) { outputAudioMixerGroup_ = group; }

  // Seconds into the clip.
  float time() const { return time_; }
  void setTime(float seconds);
  bool isPlaying() const;

  // Restarts the clip from the start; refused (with a warning) while the source is disabled or inactive, and
  // nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);

  // The most recent starts, oldest first (the last 32).
  const std::vector<AudioPlayRecord>& history() const { return history_; }

  void Reflect(Fields& f) override;

  // The audio system's frame step (real seconds) and activity check.
  void Advance(float realDeltaTime);
  void NoteActivity(bool active);

 private:
  void Record(AudioClip* c, float volume, bool oneShot);

  AudioSystem* system_ = nullptr;
  int systemIndex_ = -1;    // place in the audio area's list
  int soundingIndex_ = -1;  // place in the audio area's list of sounding sources
  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float dopplerLevel_ = 1.0f;
  Ref<AudioMixerGroup> outputAudioMixerGroup_;
  bool playing_ = false;
  bool paused_ = false;
  bool wasActive_ = false;
  float time_ = 0.0f;
  std::vector<float> oneShotsLeft_;  // seconds of clip left at pitch 1
  std::vector<AudioPlayRecord> history_;
  friend class AudioSystem;
};

// The listener: the global volume and pause of every source.
class AudioListener : public Behaviour {
  TRACKWAY_COMPONENT(AudioListener, Behaviour)

 public:
  static float volume();
  static void setVolume(float v);
  // While paused no source advances.
  static bool pause();
  static void setPause(bool p);
};

}  // namespace trackway
