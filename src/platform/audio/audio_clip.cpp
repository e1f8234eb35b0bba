#include "platform/audio/audio_clip.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace trackway {

void AudioClip::setLength(float seconds) {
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
