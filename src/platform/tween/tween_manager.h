#pragma once
// The tween kit's entry points and the engine area that plays the tweens. Tweens change named properties of
// a target over a duration (see tween_property.h for the names); the manager advances each by its update
// type, ends those whose targets are gone, and calls completions after the step.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tweener.h"

namespace trackway {

class TweenManager {
 public:
  // permanentInstance: the tweens outlive scene loads (they always do here; a tween ends with its target);
  // renameInstance: the manager reports its counts in its name; allowOverwriteManager: a new tween of a
  // target's property takes it over from an older one.
  static void Init(bool permanentInstance, bool renameInstance, bool allowOverwriteManager);
  static bool initialised();

  // Null without a running engine.
  static std::shared_ptr<Tweener> To(Object* target, float duration, const std::string& property,
                                     TweenValue end, bool relative = false);
  static std::shared_ptr<Tweener> To(Object* target, float duration, const TweenParms& parms);
  // From the values given to where the properties are now (put at the given values at once).
  static std::shared_ptr<Tweener> From(Object* target, float duration, const std::string& property,
                                       TweenValue from, bool relative = false);
  static std::shared_ptr<Tweener> From(Object* target, float duration, const TweenParms& parms);
  // Toward the values and back to where the properties were, swinging (Ease::Punch with the parms'
  // amplitude and period).
  static std::shared_ptr<Tweener> Punch(Object* target, float duration, const std::string& property,
                                        TweenValue to, float amplitude, float period, bool relative = false);
  static std::shared_ptr<Tweener> Punch(Object* target, float duration, const TweenParms& parms);
  // From the values to where the properties are now, swinging about the end (Ease::PunchFrom).
  static std::shared_ptr<Tweener> PunchFrom(Object* target, float duration, const TweenParms& parms);

  // Kills every tween and sequence that changes the target; the number killed.
  static int Kill(const Object* target);
  static int KillAll();
  static bool IsTweening(const Object* target);
  // Tweens and sequences being played.
  static int Count();
  // The manager's name: "TweenManager", with the counts when renameInstance is set.
  static std::string name();

 private:
  static std::shared_ptr<Tweener> Start(Object* target, float duration, const TweenParms& parms,
                                        TweenMode mode);
};

class TweenSystem final : public EngineModule {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}
  static TweenSystem* Current();

  bool initialised = false;
  bool permanentInstance = false;
  bool renameInstance = false;
  bool allowOverwrite = false;

  void Add(std::shared_ptr<TweenBase> tween);
  void Remove(const TweenBase* tween);
  const std::vector<std::shared_ptr<TweenBase>>& tweens() const { return tweens_; }
  // Takes the named properties of a target away from older tweens (killing those left with none).
  void Overwrite(const Object* target, const std::vector<TweenPropertyTarget>& props);

  void OnFixedStep() override;
  void OnUpdate() override;
  void OnLateFrame() override;

 private:
  void Step(UpdateType type, float dt);

  Engine& engine_;
  std::vector<std::shared_ptr<TweenBase>> tweens_;
};

void InstallTween(Engine& engine);

}  // namespace trackway
