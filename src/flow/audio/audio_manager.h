#pragma once
// The persistent music and sound singleton. It makes one looping source per music track, cross-fades
// between tracks, eases the music volume, remembers which tracks are unlocked and whether the player
// switched the music off (both in the save), switches the effects group on and off, plays the one-shot
// sounds of its table by id, and holds the mixer group into which a loaded level's sources are routed.
//
// One manager lives for the whole application; a copy in a later scene deactivates its own object.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;

// One music track, authored in scene data; its source is made at Start.
struct MusicTrack {
  std::string Title;
  Ref<AudioClip> Clip;
  float Volume = 1.0f;
  float Pitch = 1.0f;
  Ref<AudioMixerGroup> MixerGroup;
  // May be chosen by next and previous.
  bool Unlocked = false;
  Ref<AudioSource> Source;

  void Reflect(Fields& f);
};

// One sound of the table, authored in scene data; id 0 means no sound.
struct SoundEntry {
  int Id = 0;
  Ref<AudioClip> Clip;
  float Volume = 1.0f;
  float Pitch = 1.0f;

  void Reflect(Fields& f);
};

class AudioManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(AudioManager, MonoBehaviour)

 public:
  // A pitch or volume of PlaySound that takes the entry's own.
  static constexpr float kEntryValue = -1.0f;
  // The no-sound id.
  static constexpr int kNoSound = 0;
  // The start track saved as kStartTrackSecond selects track kSecondStartTrack; any other, track 0.
  static constexpr int kStartTrackSecond = 1;
  static constexpr int kSecondStartTrack = 3;
  // The rate of the volume ease (per second) and of the cross-fade, and the cross-fade's step.
  static constexpr float kVolumeEaseRate = 5.0f;
  static constexpr float kFadeRate = 0.85f;
  static constexpr float kFadeStep = 0.03f;
  // The effects group's volume switched on and off, in decibels.
  static constexpr float kEffectsOnDb = 0.0f;
  static constexpr float kEffectsOffDb = -80.0f;

  static AudioManager* Instance() { return instance_.get(); }

  // ---- fields (scene data: listener, mixer, effects group, tracks, sounds) ----
  Ref<AudioListener> Listener;
  Ref<AudioMixer> Mixer;
  Ref<AudioMixerGroup> EffectsGroup;
  std::vector<MusicTrack> Tracks;
  // The table as authored; dropped at Awake once SoundTable is built.
  std::vector<SoundEntry> Sounds;
  bool SoundsOn = true;
  std::map<int, SoundEntry> SoundTable;
  // The source of the track that plays or fades in.
  Ref<AudioSource> CurrentSource;
  // The audible track; during a cross-fade CurrentSource already belongs to PendingIndex.
  int CurrentIndex = 0;
  float VolumeFade = 0.0f;
  // The player switched the music off.
  bool MusicOff = false;
  int PendingIndex = 0;

  void Reflect(Fields& f) override;

  float MusicVolume() const { return musicVolume_; }
  void SetMusicVolumeValue(float v) { musicVolume_ = v; }

  // Switches to a track: nothing for an index outside the track list, or, unless forced, for the track
  // already chosen (during a cross-fade the one it moves to). While the music is off or disabled the track
  // only becomes the current one; else it starts from volume 0 and fades in while the old one fades out.
  void PlayTrack(int index, bool force);
  // Music on (the saved off flag goes) and the current track playing.
  void MusicOn();
  // Music off: the current track stops and the off flag is saved.
  void MusicOffAndSave();
  // Pauses or resumes the current track (nothing while the music is off or disabled).
  void PauseMusic(bool pause);

  int TrackIndex() const { return CurrentIndex; }
  // Takes the index when it is within the track list.
  void SetTrackIndex(int index);
  // Plays the next (previous) unlocked track, wrapping at both ends, and returns its title text. The step
  // starts from the track already chosen, so quick presses during a cross-fade each move one track on.
  std::string NextTrack();
  std::string PreviousTrack();
  // The title text of the current track: its number (from 1) and title.
  std::string TrackTitle() const;
  // Unlocks a track (saved); an index outside the list is ignored.
  void UnlockTrack(int index);

  // The effects group's volume: 0 dB for a positive value, else -80 dB.
  void SetEffectsOn(float value);
  // The music volume factor; the current track eases to it.
  void SetMusicVolume(float value);
  void SetListenerEnabled(bool on);
  // Switches the music's sources on or off. While off, track switches only choose the current track;
  // switched on again, the current track fades in (unless the player switched the music off).
  void SetMusicEnabled(bool on);
  bool MusicEnabled() const { return musicEnabled_; }
  // Plays a sound of the table on the manager's own source; kEntryValue for the entry's pitch or volume.
  void PlaySound(int id, float pitch, float volume);

  void Awake() override;
  void Start() override;
  void Update() override;

  // The saved unlock key of track i.
  static std::string TrackUnlockKey(int index);

 private:
  bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(Tracks.size()); }
  // The track chosen last: the one a running cross-fade moves to, else the current one.
  int ChosenIndex() const { return fade_ ? PendingIndex : CurrentIndex; }
  int NextUnlocked(int step) const;
  float TrackVolume(int index) const;
  void StopFade();
  Coroutine CrossFade();

  inline static Ref<AudioManager> instance_;
  float musicVolume_ = 1.0f;
  // The music's sources are enabled (SetMusicEnabled).
  bool musicEnabled_ = true;
  // The old track's source while a cross-fade runs.
  Ref<AudioSource> fadingSource_;
  CoroutineHandle fade_;
};

}  // namespace trackway
