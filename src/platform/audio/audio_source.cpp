/*
 * Models playback as timers: Play and PlayOneShot start them, Advance runs them down by frame time
 * scaled with |pitch|, and isPlaying reports whether any are left and not paused. The audio system
 * found at construction lists the source until its destruction. NoteActivity turns changes of the
 * active state into Play or Stop, and the listener's static calls read and write the volume and
 * pause kept on the current engine's audio system.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"

namespace trackway {

namespace {
constexpr size_t kHistory = 32;
}

AudioSource::AudioSource() {
  // Looked up once and kept, so the destructor unregisters from this same system even if another
  // engine is current by then.
  system_ = AudioSystem::Of(Engine::CurrentOrNull());
  if (system_) system_->Register(this);
}

AudioSource::~AudioSource() {
  if (system_) system_->Unregister(this);
}

void AudioSource::setClip(AudioClip* c) { clip_ = c; }

void AudioSource::setVolume(float v) { volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

// Infinity falls back to 1 like NaN; it is not clamped to the nearest limit.
void AudioSource::setPitch(float p) { pitch_ = std::isfinite(p) ? std::clamp(p, -3.0f, 3.0f) : 1.0f; }

void AudioSource::setTime(float seconds) {
  float len = clip_ ? clip_->length() : 0.0f;
  time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, len) : 0.0f;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  return playing_ || !oneShotsLeft_.empty();
}

void AudioSource::Record(AudioClip* c, float volume, bool oneShot) {
  if (history_.size() >= kHistory) history_.erase(history_.begin());
  history_.push_back({c, volume, pitch_, oneShot});
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source ({})",
                      gameObject() ? gameObject()->name() : name());
    return;
  }
  if (!clip_) return;
  playing_ = true;
  // One-shots are not restarted by Play, but clearing the pause lets any that were held go on.
  paused_ = false;
  time_ = 0.0f;
  Record(clip_.get(), volume_, false);
  if (system_) system_->NoteSounding(this);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  oneShotsLeft_.clear();
}

void AudioSource::Pause() {
  // Pausing an idle source does nothing. PlayOneShot does not clear the flag, so a leftover pause
  // would hold back later one-shots.
  if (playing_ || !oneShotsLeft_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source ({})",
                      gameObject() ? gameObject()->name() : name());
    return;
  }
  if (!clip) {
    Debug::LogError("PlayOneShot was called with a null audio clip ({})",
                    gameObject() ? gameObject()->name() : name());
    return;
  }
  oneShotsLeft_.push_back(clip->length());
  Record(clip, std::isfinite(volumeScale) ? volumeScale : 1.0f, true);
  if (system_) system_->NoteSounding(this);
}

void AudioSource::setDopplerLevel(float level) {
  dopplerLevel_ = std::isfinite(level) ? Mathf::Clamp(level, 0.0f, 5.0f) : 1.0f;
}

void AudioSource::Reflect(Fields& f) {
  Super::Reflect(f);
  f("dopplerLevel", dopplerLevel_);
  f("outputAudioMixerGroup", outputAudioMixerGroup_);
  if (f.reading()) setDopplerLevel(dopplerLevel_);
  f("clip", clip_);
  f("volume", volume_);
  f("pitch", pitch_);
  f("loop", loop_);
  f("mute", mute_);
  f("playOnAwake", playOnAwake_);
  // Reading writes the fields directly, so the setters are run afterwards to apply their ranges: a
  // volume of 3 in the data becomes 1.
  if (f.reading()) {
    setVolume(volume_);
    setPitch(pitch_);
  }
}

void AudioSource::Advance(float dt) {
  // Written as a negated comparison so that a NaN step is turned away along with zero and negative
  // ones.
  if (paused_ || !(dt > 0.0f) || (system_ && system_->listenerPaused)) return;
  // Only the size of the pitch counts: at -2 a frame of 0.5 seconds moves the time forward by 1,
  // and at 0 nothing moves.
  const float step = dt * std::fabs(pitch_);
  if (playing_) {
    float len = clip_ ? clip_->length() : 0.0f;
    if (!clip_) {
      playing_ = false;
    } else if (len > 0.0f) {
      time_ += step;
      if (time_ >= len) {
        if (loop_) {
          // The overshoot is carried into the next round: with a length of 2, a time of 2.25
          // becomes 0.25, and a step longer than several rounds still lands inside the clip.
          time_ = std::fmod(time_, len);
        } else {
          playing_ = false;
          time_ = 0.0f;
        }
      }
    } else if (!loop_) {
      // A clip of length 0 ends at its first step, while a looping one keeps playing with its time
      // unchanged.
      playing_ = false;
    }
  }
  for (float& left : oneShotsLeft_) left -= step;
  std::erase_if(oneShotsLeft_, [](float left) { return left <= 0.0f; });
}

void AudioSource::NoteActivity(bool active) {
  // Acts only on the change to active, so a clip that has ended is not restarted each time this is
  // called. The isPlaying test leaves alone a source that was already started by hand.
  if (active && !wasActive_ && playOnAwake_ && clip_ && !isPlaying()) Play();
  if (!active && wasActive_) Stop();
  wasActive_ = active;
}

float AudioListener::volume() {
  AudioSystem* s = AudioSystem::Of(Engine::CurrentOrNull());
  // Without an audio system the volume reads as full and the pause as off, and the setters do
  // nothing.
  return s ? s->listenerVolume : 1.0f;
}

void AudioListener::setVolume(float v) {
  if (AudioSystem* s = AudioSystem::Of(Engine::CurrentOrNull()))
    s->listenerVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

bool AudioListener::pause() {
  AudioSystem* s = AudioSystem::Of(Engine::CurrentOrNull());
  return s && s->listenerPaused;
}

void AudioListener::setPause(bool p) {
  if (AudioSystem* s = AudioSystem::Of(Engine::CurrentOrNull())) s->listenerPaused = p;
}

}  // namespace trackway
