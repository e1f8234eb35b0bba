/*
 * Makes audio clips of two kinds: ones that have only a length, and ones that also hold a buffer
 * of interleaved floats, zeroed at first. Make checks the counts and sizes the buffer, Create
 * hands the result to the running engine, and GetData and SetData copy stretches of the buffer
 * addressed by frame. A clip made from a length or read from JSON keeps an empty buffer, so both
 * copy calls return false for it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace trackway {

void AudioClip::setLength(float seconds) {
  // NaN, infinity and negative lengths all become 0, a value AudioSource::Advance tests for before
  // it wraps a loop.
  length_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

AudioClip* AudioClip::Create(const std::string& name, float lengthSeconds) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  auto clip = std::make_unique<AudioClip>();
  clip->setName(name);
  clip->setLength(lengthSeconds);
  return e->KeepAsset(std::move(clip));
}

std::unique_ptr<AudioClip> AudioClip::Make(const std::string& name, int samples, int channels,
                                           int frequency) {
  if (samples < 1 || channels < 1 || frequency < 1) {
    Debug::LogError("AudioClip {}: {} samples, {} channels at {} Hz refused", name, samples, channels,
                    frequency);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->setName(name);
  clip->samples_ = samples;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // Both counts are widened before the multiplication because the product can pass the int range:
  // 1,500,000,000 frames of 2 channels are 3,000,000,000 floats.
  clip->data_.assign(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f);
  // Samples counts frames per channel, so the channels stay out of it: 66150 frames at 44100 Hz
  // last 1.5 seconds.
  clip->setLength(static_cast<float>(static_cast<double>(samples) / frequency));
  return clip;
}

AudioClip* AudioClip::Create(const std::string& name, int samples, int channels, int frequency, bool stream) {
  (void)stream;  // every clip is held whole in memory
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  std::unique_ptr<AudioClip> clip = Make(name, samples, channels, frequency);
  return clip ? e->KeepAsset(std::move(clip)) : nullptr;
}

bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) const {
  if (data_.empty() || offsetSamples < 0 || offsetSamples >= samples_) return false;
  size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  // The offset check above keeps the start inside the buffer, so this subtraction cannot wrap.
  // With 10 stereo frames and offset 8, the copy starts at float 16 and takes at most 4.
  size_t n = std::min(out.size(), data_.size() - from);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(from), n, out.begin());
  return true;
}

bool AudioClip::SetData(const std::vector<float>& in, int offsetSamples) {
  if (data_.empty() || offsetSamples < 0 || offsetSamples >= samples_) return false;
  size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  size_t n = std::min(in.size(), data_.size() - from);
  std::copy_n(in.begin(), n, data_.begin() + static_cast<std::ptrdiff_t>(from));
  return true;
}

void AudioClip::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a clip must be an object");
  auto it = doc.find("length");
  if (it == doc.end() || !it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0)
    throw ContentError("\"length\" must be a number of seconds, 0 or more");
  setLength(static_cast<float>(it->get<double>()));
}

template <>
AudioClip* Resources::Load<AudioClip>(const std::string& path) {
  AudioSystem* system = AudioSystem::Of(Engine::CurrentOrNull());
  return system ? LoadLoggingContentErrors([&] { return system->LoadClip(path); }) : nullptr;
}

}  // namespace trackway
