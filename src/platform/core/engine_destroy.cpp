// Destroying objects and components, and the engine's teardown.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/hierarchy.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

// ---------------------------------------------------------------------------------------------------------------
// Teardown

void Engine::TearDown() {
  if (prefs_.dirty) prefs_.Save();
  for (EngineModule* m : hooked_[module_hooks::kTearDown]) m->OnTearDown();
  // Tear down without messages: the run is over.
  for (auto& s : scenes_) DestroyHierarchies(s->GetRootGameObjects(), false);
  DestroyHierarchies(dontDestroy_->GetRootGameObjects(), false);
  DestroyHierarchies(assets_->GetRootGameObjects(), false);
  FlushDestroyBatch();
  coroutines_.clear();
  invokes_.clear();
  scenes_.clear();
  ownedAssets_.clear();
  moduleCache_.clear();
  for (auto& list : hooked_) list.clear();
  destroyWatchers_.clear();
  modules_.clear();
}

void Engine::ObjectDestroyed(Object* o) {
  const auto& watchers = hooked_[module_hooks::kObjectDestroyed];
  if (watchers.empty()) return;
  if (watchers.size() > 64) {
    for (EngineModule* m : watchers) m->OnObjectDestroyed(o);
    return;
  }
  auto [it, added] = destroyWatchers_.try_emplace(&typeid(*o), 0);
  if (added)
    for (size_t i = 0; i < watchers.size(); ++i)
      if (watchers[i]->WatchesDestroyOf(o)) it->second |= uint64_t{1} << i;
  // The handlers may add modules (clearing the cache): the bits are read once, before any of them runs.
  const uint64_t bits = it->second;
  for (size_t i = 0; i < watchers.size(); ++i)
    if (bits & (uint64_t{1} << i)) watchers[i]->OnObjectDestroyed(o);
}

// ---------------------------------------------------------------------------------------------------------------
// Destroy

void Engine::ScheduleDestroy(Object* o, float delay) {
  if (!o || !o->slot()->object) return;
  if (delay > 0.0f && std::isfinite(delay)) {
    delayedDestroys_.push_back({Ref<Object>(o), time_.time + delay});
    return;
  }
  if (o->destroyPending_) return;
  o->destroyPending_ = true;
  StructureChanged();
  pendingDestroys_.emplace_back(o);
}

void Engine::RunDestroys() {
  for (auto& d : delayedDestroys_) {
    if (d.target && time_.time + 1e-6 >= d.at) {
      ScheduleDestroy(d.target.get(), 0.0f);
      d.target.reset();
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
  // A destroy may queue more destroys (OnDestroy handlers): run until none are left.
  ++destroyBatch_;
  while (!pendingDestroys_.empty()) {
    auto list = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& r : list)
      if (Object* o = r.get()) DestroyNow(o);
  }
  if (--destroyBatch_ == 0) FlushDestroyBatch();
}

void Engine::FlushDestroyBatch() {
  if (batchGone_.empty()) return;
  std::vector<GameObject*> gone = std::move(batchGone_);
  batchGone_.clear();
  DropFromScenes(gone);
}

void Engine::DestroyNow(Object* o) {
  if (!o || !o->slot()->object) return;
  if (std::find(tearingDown_.begin(), tearingDown_.end(), o) != tearingDown_.end()) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    DestroyHierarchy(go, true);
  } else if (auto* t = dynamic_cast<Transform*>(o)) {
    Debug::LogError("Destroying the Transform of {} is not allowed; destroy the game object instead",
                    t->name());
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    RemoveComponent(c, true);
  } else {
    // Assets: drop them from the engine's keeping.
    for (auto it = ownedAssets_.begin(); it != ownedAssets_.end(); ++it)
      if (it->get() == o) {
        for (auto t = textAssets_.begin(); t != textAssets_.end();)
          t = t->second == o ? textAssets_.erase(t) : std::next(t);
        ownedAssets_.erase(it);
        break;
      }
  }
}

void Engine::RemoveComponent(Component* c, bool callbacks) {
  GameObject* go = c->gameObject();
  tearingDown_.push_back(c);
  if (auto* b = MonoBehaviour::Of(c)) {
    if (callbacks && b->enabledSent_) {
      b->enabledSent_ = false;
      SafeCall(b, "OnDisable", [&] { b->OnDisable(); });
    }
    if (callbacks && b->awoken_) SafeCall(b, "OnDestroy", [&] { b->OnDestroy(); });
    b->StopAllCoroutines();
    for (auto& inv : invokes_)
      if (inv.ownerRaw == b) inv.cancelled = true;
  }
  ObjectDestroyed(c);
  c->slot()->object = nullptr;
  LeaveFrameBehaviours(c);
  index_.Remove(c);
  StructureChanged();
  std::erase(tearingDown_, c);
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyHierarchy(GameObject* root, bool callbacks) { DestroyHierarchies({root}, callbacks); }

void Engine::DestroyHierarchies(const std::vector<GameObject*>& rootList, bool callbacks) {
  // Handles, not pointers: a handler may take a root down itself (a scene load frees the old scene's
  // objects).
  std::vector<Ref<GameObject>> roots(rootList.begin(), rootList.end());
  std::vector<GameObject*> all;
  for (GameObject* r : roots)
    if (r) CollectHierarchy(r, all);
  const size_t guardStart = tearingDown_.size();
  tearingDown_.insert(tearingDown_.end(), all.begin(), all.end());
  if (callbacks) {
    std::vector<Ref<MonoBehaviour>> list;
    for (GameObject* go : all)
      for (const auto& c : go->components())
        if (auto* b = MonoBehaviour::Of(c.get())) list.emplace_back(b);
    for (const auto& r : list) {
      MonoBehaviour* b = r.get();
      if (!b) continue;
      if (b->enabledSent_) {
        b->enabledSent_ = false;
        SafeCall(b, "OnDisable", [&] { b->OnDisable(); });
      }
    }
    for (const auto& r : list)
      if (MonoBehaviour* b = r.get(); b && b->awoken_) SafeCall(b, "OnDestroy", [&] { b->OnDestroy(); });
  }
  // The hierarchies may have changed in the handlers: collect again, and guard only what is left.
  all.clear();
  std::vector<GameObject*> liveRoots;
  for (GameObject* r : roots)
    if (r) {
      liveRoots.push_back(r);
      CollectHierarchy(r, all);
    }
  tearingDown_.resize(std::min(tearingDown_.size(), guardStart));
  tearingDown_.insert(tearingDown_.end(), all.begin(), all.end());
  // The behaviours stopped, to cancel their invokes (only when there are invokes to cancel).
  std::unordered_set<const MonoBehaviour*> stopped;
  // The prefab assets among the objects (only asset objects can be prefabs).
  std::unordered_set<const GameObject*> doomedAssets;
  for (GameObject* go : all) {
    for (const auto& c : go->components()) {
      if (auto* b = MonoBehaviour::Of(c.get())) {
        b->StopAllCoroutines();
        if (!invokes_.empty()) stopped.insert(b);
      }
      ObjectDestroyed(c.get());
      c->slot()->object = nullptr;
      LeaveFrameBehaviours(c.get());
      index_.Remove(c.get());
    }
    ObjectDestroyed(go);
    go->slot()->object = nullptr;
    if (go->scene() == assets_.get()) doomedAssets.insert(go);
  }
  StructureChanged();
  if (!stopped.empty())
    for (auto& inv : invokes_)
      if (stopped.count(inv.ownerRaw)) inv.cancelled = true;
  for (GameObject* r : liveRoots) {
    if (Transform* p = r->transform()->parent()) std::erase(p->children_, r->transform());
    r->transform()->parent_ = nullptr;
  }
  tearingDown_.resize(std::min(tearingDown_.size(), guardStart));
  if (!doomedAssets.empty())
    for (auto it = prefabs_.begin(); it != prefabs_.end();)
      it = doomedAssets.count(it->second) ? prefabs_.erase(it) : std::next(it);
  if (destroyBatch_ == 0) {
    DropFromScenes(all);
    return;
  }
  // Inside the frame's deferred destroys: the components go now (their handles and subscriptions with
  // them), the objects leave the scenes' lists when the destroys are done.
  for (GameObject* go : all) go->components_.clear();
  batchGone_.insert(batchGone_.end(), all.begin(), all.end());
}

void Engine::DropFromScenes(const std::vector<GameObject*>& gone) {
  std::vector<Scene*> touched;
  for (GameObject* go : gone) {
    go->leaving_ = true;
    if (go->scene() && std::find(touched.begin(), touched.end(), go->scene()) == touched.end())
      touched.push_back(go->scene());
  }
  // One pass per scene takes the objects out; they are deleted together afterwards.
  std::vector<std::unique_ptr<GameObject>> graveyard;
  for (Scene* s : touched) {
    auto& objs = s->objects_;
    auto keep = std::stable_partition(objs.begin(), objs.end(), [](const auto& p) { return !p->leaving_; });
    for (auto it = keep; it != objs.end(); ++it) graveyard.push_back(std::move(*it));
    objs.erase(keep, objs.end());
  }
  for (auto& go : graveyard) go->components_.clear();
  graveyard.clear();
}

}  // namespace trackway
