#include "platform/audio/audio_system.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/storage/file_system.h"
#include "platform/storage/resources.h"

namespace trackway {

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

AudioSystem* AudioSystem::Of(Engine* engine) { return engine ? engine->GetModule<AudioSystem>() : nullptr; }

void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::OnObjectDestroyed(Object* object) {
  if (auto* s = dynamic_cast<AudioSource*>(object)) {
    Unregister(s);
    s->system_ = nullptr;
  }
}

void AudioSystem::OnFrameStart() {
  const float dt = engine_.time().unscaledDeltaTime;
  for (AudioSource* s : sources_) {
    s->Advance(dt);
    GameObject* go = s->gameObject();
    s->NoteActivity(go && go->scene() != engine_.assetScene() && s->isActiveAndEnabled());
  }
}

AudioClip* AudioSystem::LoadClip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) {
    if (it->second) return it->second.get();
    clips_.erase(it);
  }
  auto file = Resources::Locate(path.ends_with(".clip.json") ? path : path + ".clip.json");
  if (!file) file = Resources::Locate(path);
  if (!file) return nullptr;
  auto text = FileSystem::ReadAllText(*file);
  Json doc = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || doc.is_discarded()) throw ContentError(*file + ": malformed JSON");
  auto clip = std::make_unique<AudioClip>();
  try {
    clip->ReadJson(doc);
  } catch (const ContentError& e) {
    throw ContentError(*file + ": " + e.what());
  }
  std::string name = std::filesystem::path(path).filename().string();
  clip->setName(name.substr(0, name.find('.')));
  AudioClip* raw = engine_.KeepAsset(std::move(clip));
  clips_[path] = raw;
  return raw;
}

}  // namespace trackway
