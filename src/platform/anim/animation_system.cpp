#include "platform/anim/animation_system.h"

#include <algorithm>
#include <filesystem>

#include "platform/anim/animator.h"
#include "platform/anim/runtime_animator_controller.h"
#include "platform/core/debug.h"
#include "platform/storage/file_system.h"
#include "platform/storage/resources.h"

namespace trackway {

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_) a->system_ = nullptr;
}

AnimationSystem* AnimationSystem::Of(Engine* engine) {
  return engine ? engine->GetModule<AnimationSystem>() : nullptr;
}

void AnimationSystem::Unregister(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::OnObjectDestroyed(Object* object) {
  if (auto* a = dynamic_cast<Animator*>(object)) {
    Unregister(a);
    a->system_ = nullptr;
  }
}

void AnimationSystem::OnLateFrame() {
  const float dt = engine_.time().deltaTime;
  std::vector<Ref<Animator>> list(animators_.begin(), animators_.end());
  for (const auto& ref : list)
    if (Animator* a = ref.get()) a->Advance(dt);
}

RuntimeAnimatorController* AnimationSystem::LoadController(const std::string& path) {
  if (auto it = controllers_.find(path); it != controllers_.end()) {
    if (it->second) return it->second.get();
    controllers_.erase(it);
  }
  auto file = Resources::Locate(path.ends_with(".controller.json") ? path : path + ".controller.json");
  if (!file) file = Resources::Locate(path);
  if (!file) return nullptr;
  auto text = FileSystem::ReadAllText(*file);
  Json doc = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || doc.is_discarded()) throw ContentError(*file + ": malformed JSON");
  auto controller = std::make_unique<RuntimeAnimatorController>();
  try {
    controller->ReadJson(doc);
  } catch (const ContentError& e) {
    throw ContentError(*file + ": " + e.what());
  }
  std::string name = std::filesystem::path(path).filename().string();
  controller->setName(name.substr(0, name.find('.')));
  RuntimeAnimatorController* raw = engine_.KeepAsset(std::move(controller));
  controllers_[path] = raw;
  return raw;
}

template <>
RuntimeAnimatorController* Resources::Load<RuntimeAnimatorController>(const std::string& path) {
  AnimationSystem* system = AnimationSystem::Of(Engine::CurrentOrNull());
  if (!system) return nullptr;
  try {
    return system->LoadController(path);
  } catch (const ContentError& e) {
    Debug::LogError("{}", e.what());
    return nullptr;
  }
}

}  // namespace trackway
