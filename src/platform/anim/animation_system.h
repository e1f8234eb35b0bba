#pragma once
// The animation area of one engine: advances every Animator and legacy Animation after LateUpdate, and keeps
// the controller resources it has loaded.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/storage/json_asset.h"

namespace trackway {

class Animation;
class Animator;
class RuntimeAnimatorController;

class AnimationSystem final : public EngineModule {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  ~AnimationSystem() override;
  static AnimationSystem* Of(Engine* engine);

  // Loads content/resources/PATH.controller.json once; null when missing; throws ContentError when malformed.
  RuntimeAnimatorController* LoadController(const std::string& path);

  void OnFrameStart() override;
  void OnLateFrame() override;
  void OnObjectDestroyed(Object* object) override;
  bool WatchesDestroyOf(const Object* object) const override;

 private:
  friend class Animator;
  void Register(Animator* a);
  void Unregister(Animator* a);
  friend class Animation;
  void Register(Animation* a);
  void Unregister(Animation* a);

  Engine& engine_;
  std::vector<Animator*> animators_;
  // The animators that advance, as of the structure version advancingVersion_ (made again when the structure
  // or the list of animators changed).
  std::vector<Animator*> advancing_;
  uint64_t advancingVersion_ = 0;
  bool advancingKnown_ = false;
  std::vector<Animation*> animations_;
  // The engine's structure version at the last check of the animations' activity.
  uint64_t checkedVersion_ = ~uint64_t{0};
  JsonAssetCache<RuntimeAnimatorController> controllers_{"controller"};
};

}  // namespace trackway
