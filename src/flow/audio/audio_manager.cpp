#include "flow/audio/audio_manager.h"

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

namespace trackway {

void MusicTrack::Reflect(Fields& f) {
  f("Title", Title);
  f("Clip", Clip);
  f("Volume", Volume);
  f("Pitch", Pitch);
  f("MixerGroup", MixerGroup);
  f("Unlocked", Unlocked);
}

void SoundEntry::Reflect(Fields& f) {
  f("Id", Id);
  f("Clip", Clip);
  f("Volume", Volume);
  f("Pitch", Pitch);
}

void AudioManager::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Listener", Listener);
  f("Mixer", Mixer);
  f("EffectsGroup", EffectsGroup);
  f("Tracks", Tracks);
  f("Sounds", Sounds);
  f("SoundsOn", SoundsOn);
  f("MusicVolume", musicVolume_);
}

std::string AudioManager::TrackUnlockKey(int index) {
  return flow_config::SaveKey(flow_config::kTrackUnlockPrefix, std::to_string(index));
}

// ---- life cycle ----

void AudioManager::Awake() {
  if (instance_ && instance_.get() != this) {
    gameObject()->SetActive(false);
    return;
  }
  instance_ = this;
  SoundTable.clear();
  for (const SoundEntry& entry : Sounds) {
    // A repeated id is an error of the data: the first entry stays.
    if (!SoundTable.emplace(entry.Id, entry).second)
      Debug::LogError("Audio manager: sound id {} is in the table twice; the first entry is kept", entry.Id);
  }
  Sounds.clear();
  Object::DontDestroyOnLoad(gameObject());
}

void AudioManager::Start() {
  if (instance_.get() != this) return;
  MusicOff = GameState::SaveExists(flow_config::kMusicOffKey);
  CurrentIndex = 0;
  if (GameState::SaveExists(flow_config::kStartTrackKey) &&
      GameState::Load<int>(flow_config::kStartTrackKey) == kStartTrackSecond)
    CurrentIndex = kSecondStartTrack;
  if (!ValidIndex(CurrentIndex)) CurrentIndex = 0;
  PendingIndex = CurrentIndex;
  if (!Tracks.empty()) Tracks[0].Unlocked = true;
  for (size_t i = 0; i < Tracks.size(); ++i) {
    MusicTrack& track = Tracks[i];
    GameObject* holder =
        GameObject::Create(flow_config::TrackObjectName(track.Clip ? track.Clip->name() : ""));
    auto* source = holder->AddComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setOutputAudioMixerGroup(track.MixerGroup.get());
    source->setClip(track.Clip.get());
    source->setPitch(track.Pitch);
    source->setVolume(track.Volume * musicVolume_);
    source->setLoop(true);
    source->setEnabled(musicEnabled_);
    holder->transform()->SetParent(transform(), false);
    if (static_cast<int>(i) == CurrentIndex) CurrentSource = source;
    if (GameState::SaveExists(TrackUnlockKey(static_cast<int>(i)))) track.Unlocked = true;
    track.Source = source;
  }
  PauseMusic(false);
  // A saved music-off stays off across restarts: the start track is not played.
  if (!MusicOff) MusicOn();
}

void AudioManager::Update() {
  if (!CurrentSource || !CurrentSource->isPlaying()) return;
  VolumeFade += kVolumeEaseRate * Time::deltaTime();
  CurrentSource->setVolume(Mathf::Lerp(CurrentSource->volume(), TrackVolume(CurrentIndex), VolumeFade));
}

// ---- music ----

float AudioManager::TrackVolume(int index) const {
  return ValidIndex(index) ? Tracks[static_cast<size_t>(index)].Volume * musicVolume_ : 0.0f;
}

void AudioManager::StopFade() {
  if (!fade_) return;
  StopCoroutine(fade_);
  fade_ = nullptr;
  // The track that was fading in is the audible one now; the one fading out goes.
  if (fadingSource_ && fadingSource_ != CurrentSource) fadingSource_->Stop();
  fadingSource_ = nullptr;
  CurrentIndex = PendingIndex;
}

void AudioManager::PlayTrack(int index, bool force) {
  if (!ValidIndex(index)) return;
  // During a cross-fade the track that fades in is the chosen one: asking for it again changes nothing,
  // asking for the one that fades out turns the music back to it.
  if (!force && index == ChosenIndex()) return;
  StopFade();
  MusicTrack& track = Tracks[static_cast<size_t>(index)];
  if (MusicOff || !musicEnabled_) {
    // Nothing plays while the music is off or disabled; the track is the one that comes back with it.
    CurrentIndex = PendingIndex = index;
    CurrentSource = track.Source;
    return;
  }
  PendingIndex = index;
  fadingSource_ = CurrentIndex != PendingIndex ? Tracks[static_cast<size_t>(CurrentIndex)].Source : nullptr;
  CurrentSource = track.Source;
  if (!CurrentSource) return;
  CurrentSource->setVolume(0.0f);
  CurrentSource->Play();
  fade_ = StartCoroutine(CrossFade());
}

Coroutine AudioManager::CrossFade() {
  float t = 0.0f;
  for (;;) {
    if (Mathf::Approximately(t, 1.0f)) {
      if (CurrentIndex != PendingIndex) {
        if (fadingSource_) fadingSource_->Stop();
        CurrentIndex = PendingIndex;
      }
      fadingSource_ = nullptr;
      fade_ = nullptr;
      co_return;
    }
    t = Mathf::Clamp01(t + Time::deltaTime() * kFadeRate);
    if (CurrentIndex != PendingIndex && fadingSource_)
      fadingSource_->setVolume((1.0f - t) * TrackVolume(CurrentIndex));
    if (CurrentSource) CurrentSource->setVolume(t * TrackVolume(PendingIndex));
    co_await WaitForSeconds{kFadeStep};
  }
}

void AudioManager::MusicOn() {
  MusicOff = false;
  GameState::SaveDelete(flow_config::kMusicOffKey);
  // The current track comes back when it is not playing (the music was off), else nothing changes.
  const bool silent = !CurrentSource || !CurrentSource->isPlaying();
  PlayTrack(ChosenIndex(), silent);
}

void AudioManager::SetMusicEnabled(bool on) {
  if (on == musicEnabled_) return;
  musicEnabled_ = on;
  // A running cross-fade ends at once: the track fading in is the current one, the one fading out stops.
  if (!on) StopFade();
  // Every track's source follows the switch, so a track chosen while disabled stays silent too; a disabled
  // source stops at once rather than at the audio step.
  for (MusicTrack& track : Tracks) {
    if (!track.Source) continue;
    track.Source->setEnabled(on);
    if (!on) track.Source->Stop();
  }
  if (on && !MusicOff) PlayTrack(CurrentIndex, true);
}

void AudioManager::MusicOffAndSave() {
  StopFade();
  if (CurrentSource) CurrentSource->Stop();
  MusicOff = true;
  GameState::Save<bool>(true, flow_config::kMusicOffKey);
}

void AudioManager::PauseMusic(bool pause) {
  if (MusicOff || !musicEnabled_ || !CurrentSource) return;
  if (pause) {
    CurrentSource->Pause();
    if (fadingSource_) fadingSource_->Pause();
    return;
  }
  if (fadingSource_) fadingSource_->UnPause();
  CurrentSource->UnPause();
  if (!CurrentSource->isPlaying()) CurrentSource->Play();
}

// ---- track choice ----

void AudioManager::SetTrackIndex(int index) {
  if (ValidIndex(index)) CurrentIndex = index;
}

int AudioManager::NextUnlocked(int step) const {
  const int n = static_cast<int>(Tracks.size());
  const int from = ChosenIndex();
  if (n == 0) return from;
  int index = from;
  for (int i = 0; i < n; ++i) {
    index += step;
    if (index >= n) index = 0;
    if (index < 0) index = n - 1;
    if (Tracks[static_cast<size_t>(index)].Unlocked) return index;
  }
  return from;
}

std::string AudioManager::NextTrack() {
  const int index = NextUnlocked(1);
  PlayTrack(index, false);
  return ValidIndex(index) ? flow_config::TrackTitle(index + 1, Tracks[static_cast<size_t>(index)].Title)
                           : "";
}

std::string AudioManager::PreviousTrack() {
  const int index = NextUnlocked(-1);
  PlayTrack(index, false);
  return ValidIndex(index) ? flow_config::TrackTitle(index + 1, Tracks[static_cast<size_t>(index)].Title)
                           : "";
}

std::string AudioManager::TrackTitle() const {
  if (!ValidIndex(CurrentIndex)) return "";
  return flow_config::TrackTitle(CurrentIndex + 1, Tracks[static_cast<size_t>(CurrentIndex)].Title);
}

void AudioManager::UnlockTrack(int index) {
  if (!ValidIndex(index)) return;
  Tracks[static_cast<size_t>(index)].Unlocked = true;
  GameState::Save<int>(1, TrackUnlockKey(index));
}

// ---- effects, volume, listener, sounds ----

void AudioManager::SetEffectsOn(float value) {
  if (Mixer)
    Mixer->SetFloat(flow_config::kEffectsVolumeParameter, value > 0.0f ? kEffectsOnDb : kEffectsOffDb);
}

void AudioManager::SetMusicVolume(float value) {
  musicVolume_ = value;
  VolumeFade = 0.0f;
}

void AudioManager::SetListenerEnabled(bool on) {
  if (Listener) Listener->setEnabled(on);
}

void AudioManager::PlaySound(int id, float pitch, float volume) {
  if (id == kNoSound || !SoundsOn) return;
  auto it = SoundTable.find(id);
  if (it == SoundTable.end()) return;
  auto* source = GetComponent<AudioSource>();
  if (!source) return;
  const SoundEntry& entry = it->second;
  source->setPitch(pitch == kEntryValue ? entry.Pitch : pitch);
  source->PlayOneShot(entry.Clip.get(), volume == kEntryValue ? entry.Volume : volume);
}

}  // namespace trackway
