/*
 * Registers the Animator and Animation component types, then adds the animation system and a
 * controller loader that calls it. The loader holds a raw pointer to the system, so it must not
 * run after that module is gone.
 */
#include "platform/anim/anim_components.h"

#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace trackway {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>();
  registry.Register<Animation>();
}

void InstallAnimation(Engine& engine) {
  RegisterAnimComponents(engine.components());
  auto* system = engine.AddModule(std::make_unique<AnimationSystem>(engine));
  engine.RegisterAssetLoader(
      RuntimeAnimatorController::kTypeName,
      [system](const std::string& path) -> Object* { return system->LoadController(path); });
}

}  // namespace trackway
