/*
 * Starts, kills and counts tweens through static calls, and advances them from the engine's frame
 * hooks. The facade keeps nothing itself: each call looks up the current engine's TweenSystem,
 * which holds the list of tweens and the settings. Start puts a new tween in that list, and Step
 * advances those of one update type, drops the finished and killed ones and then runs completions.
 * Without a system the facade does nothing and returns null, false or 0.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>

#include "platform/core/time.h"

namespace trackway {

namespace {
constexpr const char* kManagerName = "TweenManager";
}  // namespace

// ---- the facade

void TweenManager::Init(bool permanentInstance, bool renameInstance, bool allowOverwriteManager) {
  TweenSystem* system = TweenSystem::Current();
  if (!system) return;
  // Start does not look at this flag, so tweens can be started before Init; a later Init replaces
  // all the settings.
  system->initialised = true;
  system->permanentInstance = permanentInstance;
  system->renameInstance = renameInstance;
  system->allowOverwrite = allowOverwriteManager;
}

bool TweenManager::initialised() {
  const TweenSystem* system = TweenSystem::Current();
  return system && system->initialised;
}

std::shared_ptr<Tweener> TweenManager::Start(Object* target, float duration, const TweenParms& parms,
                                             TweenMode mode) {
  TweenSystem* system = TweenSystem::Current();
  if (!system) return nullptr;
  // Must come before the new tween is added, or Overwrite would find that tween too and strip the
  // very properties it is to animate.
  if (system->allowOverwrite) system->Overwrite(target, parms.props);
  auto tween = std::make_shared<Tweener>(target, duration, parms, mode);
  system->Add(tween);
  return tween;
}

std::shared_ptr<Tweener> TweenManager::To(Object* target, float duration, const std::string& property,
                                          TweenValue end, bool relative) {
  return Start(target, duration, TweenParms().Prop(property, std::move(end), relative), TweenMode::To);
}

std::shared_ptr<Tweener> TweenManager::To(Object* target, float duration, const TweenParms& parms) {
  return Start(target, duration, parms, TweenMode::To);
}

std::shared_ptr<Tweener> TweenManager::From(Object* target, float duration, const std::string& property,
                                            TweenValue from, bool relative) {
  return Start(target, duration, TweenParms().Prop(property, std::move(from), relative), TweenMode::From);
}

std::shared_ptr<Tweener> TweenManager::From(Object* target, float duration, const TweenParms& parms) {
  return Start(target, duration, parms, TweenMode::From);
}

std::shared_ptr<Tweener> TweenManager::Punch(Object* target, float duration, const std::string& property,
                                             TweenValue to, float amplitude, float period, bool relative) {
  TweenParms parms;
  // The ease call is here to carry amplitude and period, which share a setter with the curve type.
  parms.Prop(property, std::move(to), relative).SetEase(EaseType::Linear, amplitude, period);
  return Start(target, duration, parms, TweenMode::Punch);
}

std::shared_ptr<Tweener> TweenManager::Punch(Object* target, float duration, const TweenParms& parms) {
  return Start(target, duration, parms, TweenMode::Punch);
}

std::shared_ptr<Tweener> TweenManager::PunchFrom(Object* target, float duration, const TweenParms& parms) {
  return Start(target, duration, parms, TweenMode::PunchFrom);
}

int TweenManager::Kill(const Object* target) {
  TweenSystem* system = TweenSystem::Current();
  if (!system || !target) return 0;
  int killed = 0;
  // Nothing is erased in this loop. A killed tween stays listed until a Step prunes it, so the
  // isKilled test keeps a second call from counting it again.
  for (const auto& t : system->tweens())
    if (!t->isKilled() && t->HasTarget(target)) {
      t->Kill();
      ++killed;
    }
  return killed;
}

int TweenManager::KillAll() {
  TweenSystem* system = TweenSystem::Current();
  if (!system) return 0;
  int killed = 0;
  for (const auto& t : system->tweens())
    if (!t->isKilled()) {
      t->Kill();
      ++killed;
    }
  return killed;
}

bool TweenManager::IsTweening(const Object* target) {
  const TweenSystem* system = TweenSystem::Current();
  if (!system || !target) return false;
  // Killed and completed tweens can still be in the list during a step, so being listed is not
  // enough.
  return std::any_of(system->tweens().begin(), system->tweens().end(), [&](const auto& t) {
    return !t->isKilled() && !t->isComplete() && t->HasTarget(target);
  });
}

int TweenManager::Count() {
  const TweenSystem* system = TweenSystem::Current();
  if (!system) return 0;
  return static_cast<int>(std::count_if(system->tweens().begin(), system->tweens().end(),
                                        [](const auto& t) { return !t->isKilled() && !t->isComplete(); }));
}

std::string TweenManager::name() {
  const TweenSystem* system = TweenSystem::Current();
  // With renaming on and three live tweens the name is "TweenManager : tweens 3"; it is built anew
  // at each call.
  if (!system || !system->renameInstance) return kManagerName;
  return fmt::format("{} : tweens {}", kManagerName, Count());
}

// ---- the engine area

TweenSystem* TweenSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetModule<TweenSystem>() : nullptr;
}

void TweenSystem::Add(std::shared_ptr<TweenBase> tween) {
  // A tween listed twice would be advanced twice in each step.
  if (tween && std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end())
    tweens_.push_back(std::move(tween));
}

void TweenSystem::Remove(const TweenBase* tween) {
  // Takes the tween off the list without killing it, which lets a Sequence take it over and drive
  // it itself.
  std::erase_if(tweens_, [&](const auto& t) { return t.get() == tween; });
}

void TweenSystem::Overwrite(const Object* target, const std::vector<TweenPropertyTarget>& props) {
  if (!target) return;
  for (const auto& t : tweens_) {
    // Only a Tweener has properties to give up, so sequences that animate the same target are left
    // as they are.
    auto* tweener = dynamic_cast<Tweener*>(t.get());
    if (!tweener || tweener->isKilled() || !tweener->HasTarget(target)) continue;
    bool emptied = false;
    // Takes away just the properties the new tween will set; the rest of the older tween plays on.
    // The result of the last removal decides whether it is killed below.
    for (const TweenPropertyTarget& p : props)
      if (tweener->HasProperty(p.name)) emptied = tweener->RemoveProperty(p.name);
    if (emptied) tweener->Kill();
  }
}

void TweenSystem::Step(UpdateType type, float dt) {
  // Tweens started during the step wait for the next one; completions run after it, so that they may start
  // and kill tweens freely.
  std::vector<std::shared_ptr<TweenBase>> due;
  // The copies of the pointers keep each tween alive, and keep this loop's successor valid, if
  // advancing one adds to or removes from tweens_.
  for (const auto& t : tweens_)
    if (t->updateType() == type) due.push_back(t);
  std::vector<std::shared_ptr<TweenBase>> completed;
  for (const auto& t : due) {
    // Checked at each tween's turn, not when the list was made, so one killed earlier in this step
    // is not advanced.
    if (t->isKilled() || !t->TargetsAlive()) {
      t->Kill();
      continue;
    }
    if (t->Advance(dt)) completed.push_back(t);
  }
  // Finished tweens leave the list before any completion runs, so a completion that starts a tween
  // on the same target does not meet them in Overwrite.
  std::erase_if(tweens_, [](const auto& t) { return t->isKilled() || t->isComplete(); });
  for (const auto& t : completed)
    engine_.SafeCall(nullptr, "a tween's completion", [&] { t->onComplete_(); });
}

void TweenSystem::OnFixedStep() { Step(UpdateType::FixedUpdate, engine_.time().fixedDeltaTime); }

void TweenSystem::OnUpdate() {
  Step(UpdateType::Update, engine_.time().deltaTime);
  // This step collects its own list, so an unscaled tween started by a completion in the step
  // above already advances in this frame.
  Step(UpdateType::TimeScaleIndependentUpdate, engine_.time().unscaledDeltaTime);
}

void TweenSystem::OnLateFrame() { Step(UpdateType::LateUpdate, engine_.time().deltaTime); }

// The engine takes ownership of the system, and Current finds it there by its type.
void InstallTween(Engine& engine) { engine.AddModule(std::make_unique<TweenSystem>(engine)); }

}  // namespace trackway
