#pragma once
// The audio area of one engine: advances every source by real time at the start of each frame, and keeps the
// clip resources and the listener's volume and pause.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/storage/json_asset.h"

namespace trackway {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioMixerSnapshot;
class AudioSource;

class AudioSystem final : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  ~AudioSystem() override;
  static AudioSystem* Of(Engine* engine);

  // content/resources/PATH.clip.json, loaded once; null when missing; ContentError when malformed.
  AudioClip* LoadClip(const std::string& path);
  // content/resources/PATH.mixer.json, loaded once; null when missing; ContentError when malformed.
  AudioMixer* LoadMixer(const std::string& path);
  // "PATH#NAME": a group (by name or path) or a snapshot of the mixer at PATH; ContentError when the mixer
  // has none of that name.
  AudioMixerGroup* LoadMixerGroup(const std::string& reference);
  AudioMixerSnapshot* LoadMixerSnapshot(const std::string& reference);

  float listenerVolume = 1.0f;
  bool listenerPaused = false;

  void OnFrameStart() override;
  void OnObjectDestroyed(Object* object) override;

 private:
  friend class AudioSource;
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);

  Engine& engine_;
  std::vector<AudioSource*> sources_;
  JsonAssetCache<AudioClip> clips_{"clip"};
  JsonAssetCache<AudioMixer> mixers_{"mixer"};
};

}  // namespace trackway
