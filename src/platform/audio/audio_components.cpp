/*
 * Wires audio into an engine: it registers the source and listener components, adds the audio
 * system as a module, and points the asset loaders for clips, mixers, groups and snapshots at that
 * system.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace trackway {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>();
  registry.Register<AudioListener>();
}

void InstallAudio(Engine& engine) {
  RegisterAudioComponents(engine.components());
  auto* system = engine.AddModule(std::make_unique<AudioSystem>(engine));
  // This loader and the ones below capture the raw system pointer, so they must not be called once
  // the engine has let go of the module.
  engine.RegisterAssetLoader(AudioClip::kTypeName,
                             [system](const std::string& path) -> Object* { return system->LoadClip(path); });
  engine.RegisterAssetLoader(AudioMixer::kTypeName, [system](const std::string& path) -> Object* {
    return system->LoadMixer(path);
  });
  engine.RegisterAssetLoader(AudioMixerGroup::kTypeName, [system](const std::string& reference) -> Object* {
    return system->LoadMixerGroup(reference);
  });
  engine.RegisterAssetLoader(
      AudioMixerSnapshot::kTypeName,
      [system](const std::string& reference) -> Object* { return system->LoadMixerSnapshot(reference); });
}

}  // namespace trackway
