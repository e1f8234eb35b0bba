#pragma once
// The audio area of one engine: advances the sounding sources by real time at the start of each frame, starts
// and stops sources whose activity changed, and keeps the clip resources and the listener's volume and pause.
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
  bool WatchesDestroyOf(const Object* object) const override;

 private:
  friend class AudioSource;
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  // A source started playing a clip or a one-shot: it is advanced every frame until it falls silent.
  void NoteSounding(AudioSource* s);
  // Advances the source and checks its activity; false when it is silent afterwards.
  bool Step(AudioSource* s, float dt);

  Engine& engine_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioSource*> sounding_;  // the sources playing a clip or one-shots (a subset of sources_)
  // The engine's structure version at the last check of every source's activity; while it stands, no
  // source's activity changed since.
  uint64_t checkedVersion_ = ~uint64_t{0};
  JsonAssetCache<AudioClip> clips_{"clip"};
  JsonAssetCache<AudioMixer> mixers_{"mixer"};
};

}  // namespace trackway
