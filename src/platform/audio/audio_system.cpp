#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/indexed_list.h"
#include "platform/storage/json_asset.h"
#include "platform/storage/resources.h"

namespace trackway {

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

AudioSystem* AudioSystem::Of(Engine* engine) { return engine ? engine->GetModule<AudioSystem>() : nullptr; }

void AudioSystem::Register(AudioSource* s) { indexed_list::Add<&AudioSource::systemIndex_>(sources_, s); }

void AudioSystem::Unregister(AudioSource* s) {
  indexed_list::Remove<&AudioSource::systemIndex_>(sources_, s);
  indexed_list::Remove<&AudioSource::soundingIndex_>(sounding_, s);
}

void AudioSystem::NoteSounding(AudioSource* s) {
  if (s->soundingIndex_ < 0 && s->systemIndex_ >= 0)
    indexed_list::Add<&AudioSource::soundingIndex_>(sounding_, s);
}

bool AudioSystem::Step(AudioSource* s, float dt) {
  s->Advance(dt);
  GameObject* go = s->gameObject();
  s->NoteActivity(go && go->scene() != engine_.assetScene() && s->isActiveAndEnabled());
  return s->playing_ || !s->oneShotsLeft_.empty();
}

bool AudioSystem::WatchesDestroyOf(const Object* object) const {
  return dynamic_cast<const AudioSource*>(object) != nullptr;
}

void AudioSystem::OnObjectDestroyed(Object* object) {
  if (auto* s = dynamic_cast<AudioSource*>(object)) {
    Unregister(s);
    s->system_ = nullptr;
  }
}

void AudioSystem::OnFrameStart() {
  const float dt = engine_.time().unscaledDeltaTime;
  // A silent source has nothing to advance, and its activity can only have changed with the engine's
  // structure (an object activated or deactivated, a behaviour enabled or disabled, a component attached,
  // an object moved to another scene). So every source is checked when the structure changed, and only the
  // sounding ones otherwise.
  if (engine_.structureVersion() != checkedVersion_) {
    checkedVersion_ = engine_.structureVersion();
    for (AudioSource* s : sources_) {
      if (Step(s, dt))
        NoteSounding(s);
      else
        indexed_list::Remove<&AudioSource::soundingIndex_>(sounding_, s);
    }
    return;
  }
  // Neither step changes the list of sounding sources but by taking out the one stepped (moving the last
  // one into its place, to be stepped next).
  for (size_t i = 0; i < sounding_.size();) {
    AudioSource* s = sounding_[i];
    if (Step(s, dt))
      ++i;
    else
      indexed_list::Remove<&AudioSource::soundingIndex_>(sounding_, s);
  }
}

AudioClip* AudioSystem::LoadClip(const std::string& path) { return clips_.Load(engine_, path); }

AudioMixer* AudioSystem::LoadMixer(const std::string& path) { return mixers_.Load(engine_, path); }

namespace {
// The mixer path and the part name of "PATH#NAME".
std::pair<std::string, std::string> SplitMixerReference(const std::string& reference) {
  const auto hash = reference.rfind('#');
  if (hash == std::string::npos || hash == 0 || hash + 1 == reference.size())
    throw ContentError("\"" + reference + "\" is not of the form PATH#NAME");
  return {reference.substr(0, hash), reference.substr(hash + 1)};
}
}  // namespace

AudioMixerGroup* AudioSystem::LoadMixerGroup(const std::string& reference) {
  const auto [path, name] = SplitMixerReference(reference);
  AudioMixer* mixer = LoadMixer(path);
  if (!mixer) return nullptr;
  AudioMixerGroup* group = mixer->FindGroup(name);
  if (!group) throw ContentError("the mixer " + path + " has no group \"" + name + "\"");
  return group;
}

AudioMixerSnapshot* AudioSystem::LoadMixerSnapshot(const std::string& reference) {
  const auto [path, name] = SplitMixerReference(reference);
  AudioMixer* mixer = LoadMixer(path);
  if (!mixer) return nullptr;
  AudioMixerSnapshot* snapshot = mixer->FindSnapshot(name);
  if (!snapshot) throw ContentError("the mixer " + path + " has no snapshot \"" + name + "\"");
  return snapshot;
}

}  // namespace trackway
