/*
 * Drives the animation components of one engine. At frame start it tells legacy animations whether
 * they are active, and late in the frame it moves animators first and animations second by the
 * same delta time. The engine's structure version lets it skip the activity check and reuse its
 * choice of animators while nothing has changed. The lists hold raw pointers, so a component has
 * to be unregistered before it goes away.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/runtime_animator_controller.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/indexed_list.h"
#include "platform/storage/json_asset.h"
#include "platform/storage/resources.h"

namespace trackway {

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_) a->system_ = nullptr;
}

AnimationSystem* AnimationSystem::Of(Engine* engine) {
  return engine ? engine->GetModule<AnimationSystem>() : nullptr;
}

void AnimationSystem::Register(Animator* a) {
  indexed_list::Add<&Animator::systemIndex_>(animators_, a);
  advancingKnown_ = false;
}

void AnimationSystem::Unregister(Animator* a) {
  indexed_list::Remove<&Animator::systemIndex_>(animators_, a);
  // advancing_ may still hold this pointer, so it must be rebuilt before it is walked again.
  advancingKnown_ = false;
}

void AnimationSystem::Register(Animation* a) { indexed_list::Add<&Animation::systemIndex_>(animations_, a); }

void AnimationSystem::Unregister(Animation* a) {
  indexed_list::Remove<&Animation::systemIndex_>(animations_, a);
}

bool AnimationSystem::WatchesDestroyOf(const Object* object) const {
  return dynamic_cast<const Animator*>(object) || dynamic_cast<const Animation*>(object);
}

void AnimationSystem::OnObjectDestroyed(Object* object) {
  if (auto* a = dynamic_cast<Animator*>(object)) {
    Unregister(a);
    // With system_ cleared, the component's destructor does not unregister a second time.
    a->system_ = nullptr;
  }
  if (auto* a = dynamic_cast<Animation*>(object)) {
    Unregister(a);
    a->system_ = nullptr;
  }
}

void AnimationSystem::OnFrameStart() {
  // An animation's activity can only have changed with the engine's structure (see AudioSystem).
  if (engine_.structureVersion() == checkedVersion_) return;
  checkedVersion_ = engine_.structureVersion();
  for (Animation* a : animations_) {
    GameObject* go = a->gameObject();
    // An animation without an object, or in the asset scene, is reported as inactive, so
    // playAutomatically does not start it there.
    a->NoteActivity(go && go->scene() != engine_.assetScene() && a->isActiveAndEnabled());
  }
}

void AnimationSystem::OnLateFrame() {
  const float dt = engine_.time().deltaTime;
  // Which animators advance (on an active object of a scene, enabled) changes only with the engine's
  // structure or the list of animators.
  if (!advancingKnown_ || advancingVersion_ != engine_.structureVersion()) {
    advancingKnown_ = true;
    advancingVersion_ = engine_.structureVersion();
    advancing_.clear();
    for (Animator* a : animators_)
      if (a->Advances()) advancing_.push_back(a);
  }
  // Advancing runs no handler (nothing is created or destroyed on the way), so the lists stand meanwhile.
  for (Animator* a : advancing_) a->AdvanceLayers(dt);
  for (Animation* a : animations_) a->Advance(dt);
}

RuntimeAnimatorController* AnimationSystem::LoadController(const std::string& path) {
  return controllers_.Load(engine_, path);
}

template <>
RuntimeAnimatorController* Resources::Load<RuntimeAnimatorController>(const std::string& path) {
  AnimationSystem* system = AnimationSystem::Of(Engine::CurrentOrNull());
  return system ? LoadLoggingContentErrors([&] { return system->LoadController(path); }) : nullptr;
}

}  // namespace trackway
