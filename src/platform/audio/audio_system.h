#pragma once
// The audio area of one engine: advances every source by real time at the start of each frame, and keeps the
// clip resources and the listener's volume and pause.
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace trackway {

class AudioClip;
class AudioSource;

class AudioSystem final : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  ~AudioSystem() override;
  static AudioSystem* Of(Engine* engine);

  // content/resources/PATH.clip.json, loaded once; null when missing; ContentError when malformed.
  AudioClip* LoadClip(const std::string& path);

  float listenerVolume = 1.0f;
  bool listenerPaused = false;

  void OnFrameStart() override;
  void OnObjectDestroyed(Object* object) override;

 private:
  friend class AudioSource;
  void Register(AudioSource* s) { sources_.push_back(s); }
  void Unregister(AudioSource* s);

  Engine& engine_;
  std::vector<AudioSource*> sources_;
  std::map<std::string, Ref<AudioClip>> clips_;
};

}  // namespace trackway
