#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <unordered_set>

#include "platform/anim/anim_components.h"
#include "platform/audio/audio_components.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/net/net_system.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/storage/file_system.h"
#include "platform/storage/resources.h"

namespace trackway {

namespace {
Engine* current = nullptr;

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/trackway";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/trackway";
  return "trackway-data";
}

// Every object of a hierarchy, parents before children.
void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectHierarchy(c->gameObject(), out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  previous_ = current;
  current = this;
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  app_.platform = options_.platform;
  random_ = RandomGenerator(static_cast<int>(options_.seed));
  Random::SetGenerator(&random_);
  if (options_.echoLog) {
    echoListener_ = log_.AddListener([](const LogEntry& e) {
      const char* prefix = e.type == LogType::Log ? "" : e.type == LogType::Warning ? "warning: " : "error: ";
      std::fprintf(stdout, "%s%s\n", prefix, e.message.c_str());
      std::fflush(stdout);
    });
  }
  registry_.Register<Transform>();
  InstallPhysics(*this);
  InstallAnimation(*this);
  InstallRender(*this);
  InstallAudio(*this);
  InstallNet(*this);
  dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", "", nextSceneHandle_++);
  assets_ = std::make_unique<Scene>("Assets", "", nextSceneHandle_++);
  scenes_.push_back(std::make_unique<Scene>("Untitled", "", nextSceneHandle_++));
  activeScene_ = scenes_.back().get();
  prefs_.setFile(dataDir_ + "/playerprefs.json");
  prefs_.Load();
}

Engine::~Engine() {
  if (prefs_.dirty) prefs_.Save();
  // Tear down without messages: the run is over.
  for (auto& s : scenes_) DestroyHierarchies(s->GetRootGameObjects(), false);
  DestroyHierarchies(dontDestroy_->GetRootGameObjects(), false);
  DestroyHierarchies(assets_->GetRootGameObjects(), false);
  coroutines_.clear();
  invokes_.clear();
  scenes_.clear();
  ownedAssets_.clear();
  modules_.clear();
  if (&Random::Current() == &random_) Random::SetGenerator(nullptr);
  current = previous_;
  if (current) Random::SetGenerator(&current->random_);
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

int Engine::RegisterObject(Object* o) {
  int id = nextInstanceId_++;
  objects_[id] = o;
  return id;
}

void Engine::UnregisterObject(Object* o) { objects_.erase(o->GetInstanceID()); }

Object* Engine::FindObject(int instanceId) const {
  auto it = objects_.find(instanceId);
  return it == objects_.end() ? nullptr : it->second;
}

Scene* Engine::FindScene(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

void Engine::Frame(float realDt) {
  if (!(realDt >= 0.0f) || !std::isfinite(realDt)) realDt = 0.0f;
  inFrame_ = true;
  // 1. time
  TimeState& t = time_;
  float dt = std::min(realDt * t.timeScale, t.maximumDeltaTime);
  t.unscaledDeltaTime = realDt;
  t.unscaledTime += realDt;
  t.realtime += realDt;
  t.deltaTime = dt;
  t.time += dt;
  t.frameCount += 1;
  t.smoothDeltaTime = t.frameCount == 1 ? dt : t.smoothDeltaTime + (dt - t.smoothDeltaTime) * 0.2f;
  // 2. input
  input_.Sample(t.unscaledTime, t.frameCount);
  for (auto& m : modules_) m->OnFrameStart();
  // 3. Start
  RunStarts();
  // Only Start sets the started flag, so one list serves the fixed steps, Update and LateUpdate of this
  // frame; behaviours destroyed on the way read null through their Refs.
  frameBehaviours_ = LiveBehaviours();
  // 4. fixed steps
  RunFixedSteps();
  // 5. Update, then invokes and coroutines
  CallStarted(frameBehaviours_, "Update", [](MonoBehaviour* b) { b->Update(); });
  RunInvokes();
  ResumeCoroutines(CoroutineWait::Kind::Frame);
  // 6. LateUpdate, then end-of-frame coroutines
  CallStarted(frameBehaviours_, "LateUpdate", [](MonoBehaviour* b) { b->LateUpdate(); });
  for (auto& m : modules_) m->OnLateFrame();
  ResumeCoroutines(CoroutineWait::Kind::EndOfFrame);
  // 7. destroys, then scene loads
  RunDestroys();
  RunSceneOperations(realDt);
  frameBehaviours_.clear();
  inFrame_ = false;
}

std::vector<Ref<MonoBehaviour>> Engine::LiveBehaviours() const {
  std::vector<MonoBehaviour*> found;
  ForEachSceneObject([&](GameObject* go) {
    for (const auto& c : go->components())
      if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) found.push_back(b);
  });
  std::sort(found.begin(), found.end(), [](const MonoBehaviour* a, const MonoBehaviour* b) {
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return {found.begin(), found.end()};
}

template <class F>
void Engine::CallStarted(const std::vector<Ref<MonoBehaviour>>& list, const char* what, F&& message) {
  for (const auto& ref : list) {
    MonoBehaviour* b = ref.get();
    if (b && b->started_ && b->isActiveAndEnabled()) SafeCall(b, what, [&] { message(b); });
  }
}

void Engine::RunStarts() {
  // Index loop: a Start may create objects whose Start then runs in the same pass.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    MonoBehaviour* b = unstarted_[i].get();
    if (!b || b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    SafeCall(b, "Start", [&] { b->Start(); });
  }
  std::erase_if(unstarted_, [](const Ref<MonoBehaviour>& r) { return !r || r->started_; });
}

void Engine::RunFixedSteps() {
  TimeState& t = time_;
  if (t.timeScale <= 0.0f || t.fixedDeltaTime <= 0.0f) return;
  t.fixedAccumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  float frameDt = t.deltaTime;
  while (t.fixedAccumulator + 1e-7 >= step) {
    t.fixedAccumulator -= step;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    t.fixedTime += step;
    CallStarted(frameBehaviours_, "FixedUpdate", [](MonoBehaviour* b) { b->FixedUpdate(); });
    for (auto& m : modules_) m->OnFixedStep();
    ResumeCoroutines(CoroutineWait::Kind::Fixed);
    t.inFixedStep = false;
    t.deltaTime = frameDt;
  }
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
}

void Engine::RunInvokes() {
  double now = time_.time;
  // Index loop over a growing list: an invoke may add invokes (they run from the next frame on).
  size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    PendingInvoke& inv = invokes_[i];
    if (inv.cancelled) continue;
    if (!inv.owner) {
      inv.cancelled = true;
      continue;
    }
    if (now + 1e-6 < inv.at) continue;
    if (inv.rate > 0)
      inv.at += inv.rate;
    else
      inv.cancelled = true;
    auto fn = inv.fn;  // the list may grow while it runs
    MonoBehaviour* owner = inv.owner.get();
    SafeCall(owner, "Invoke", [&] { fn(); });
  }
  std::erase_if(invokes_, [](const PendingInvoke& inv) { return inv.cancelled; });
}

// ---------------------------------------------------------------------------------------------------------------
// Coroutines

CoroutineHandle Engine::StartCoroutine(MonoBehaviour* owner, Coroutine coroutine) {
  auto state = std::make_shared<CoroutineState>();
  state->handle = coroutine.release();
  state->owner = owner;
  owner->coroutines_.push_back(state);
  coroutines_.push_back(state);
  Resume(state);  // runs up to its first wait
  return state;
}

void Engine::StopCoroutine(const CoroutineHandle& h) {
  if (!h || h->done) return;
  h->done = true;
  h->stopRequested = true;
  if (h->owner) std::erase(h->owner->coroutines_, h);
  if (!h->running && h->handle) {
    h->handle.destroy();
    h->handle = {};
  }
}

void Engine::Resume(const CoroutineHandle& h) {
  if (!h || h->done || !h->handle) return;
  h->running = true;
  h->handle.resume();
  h->running = false;
  auto& promise = h->handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Debug::Write(LogType::Exception, fmt::format("Exception in coroutine ({}): {}",
                                                   h->owner ? h->owner->name() : "", e.what()));
    } catch (...) {
      Debug::Write(LogType::Exception,
                   fmt::format("Exception in coroutine ({})", h->owner ? h->owner->name() : ""));
    }
  }
  if (h->stopRequested || h->handle.done() || promise.error) {
    h->done = true;
    if (h->owner) std::erase(h->owner->coroutines_, h);
    h->owner = nullptr;
    h->handle.destroy();
    h->handle = {};
  }
}

void Engine::ResumeCoroutines(CoroutineWait::Kind phase) {
  auto list = coroutines_;  // coroutines started during the pass wait for the next one
  const int frame = time_.frameCount;
  for (const auto& h : list) {
    if (h->done || !h->handle) continue;
    MonoBehaviour* owner = h->owner;
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
      StopCoroutine(h);
      continue;
    }
    const CoroutineWait& w = h->handle.promise().wait;
    bool ready = false;
    using K = CoroutineWait::Kind;
    if (phase == K::Fixed) {
      ready = w.kind == K::Fixed;
    } else if (phase == K::EndOfFrame) {
      ready = w.kind == K::EndOfFrame;
    } else {
      switch (w.kind) {
        case K::None:
        case K::Frame: ready = frame > w.frame; break;
        case K::Seconds: ready = frame > w.frame && time_.time + 1e-5 >= w.until; break;
        case K::Realtime: ready = frame > w.frame && time_.unscaledTime + 1e-5 >= w.until; break;
        case K::Until: {
          if (frame > w.frame) {
            bool ok = true;
            if (w.ready) SafeCall(owner, "WaitUntil", [&] { ok = w.ready(); });
            ready = ok;
          }
          break;
        }
        case K::Nested: ready = !w.nested || w.nested->done; break;
        default: break;
      }
    }
    if (ready) Resume(h);
  }
  std::erase_if(coroutines_, [](const CoroutineHandle& h) { return h->done; });
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

void Engine::WakeBehaviour(MonoBehaviour* b) {
  if (!b->awoken_) {
    b->awoken_ = true;
    SafeCall(b, "Awake", [&] { b->Awake(); });
  }
  if (!b->gameObject() || b->destroyPending()) return;
  if (b->isActiveAndEnabled() && !b->enabledSent_) {
    b->enabledSent_ = true;
    SafeCall(b, "OnEnable", [&] { b->OnEnable(); });
  }
  QueueStart(b);
}

void Engine::QueueStart(MonoBehaviour* b) {
  if (b->started_) return;
  for (const auto& r : unstarted_)
    if (r.get() == b) return;
  unstarted_.emplace_back(b);
}

void Engine::OnComponentAdded(Component* c) {
  if (building()) return;
  auto* b = dynamic_cast<MonoBehaviour*>(c);
  if (!b || !c->gameObject() || c->gameObject()->isAsset() || !c->gameObject()->activeInHierarchy()) return;
  WakeBehaviour(b);
}

void Engine::AwakeObject(GameObject* go) { Wake({go}); }

void Engine::Wake(const std::vector<GameObject*>& roots) {
  std::vector<Ref<MonoBehaviour>> list;
  for (GameObject* r : roots) {
    std::vector<GameObject*> all;
    CollectHierarchy(r, all);
    for (GameObject* go : all) {
      if (!go->activeInHierarchy()) continue;
      for (const auto& c : go->components())
        if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) list.emplace_back(b);
    }
  }
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return a->GetInstanceID() < b->GetInstanceID(); });
  for (const auto& r : list)
    if (MonoBehaviour* b = r.get(); b && b->gameObject()->activeInHierarchy()) WakeBehaviour(b);
}

void Engine::ActivationChanged(GameObject* go, bool nowActive) {
  std::vector<GameObject*> all;
  // Only the part of the hierarchy whose activity follows this object.
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    if (g != go && !g->activeSelf()) return;
    all.push_back(g);
    for (Transform* c : g->transform()->children()) collect(c->gameObject());
  };
  collect(go);
  std::vector<Ref<MonoBehaviour>> list;
  for (GameObject* g : all)
    for (const auto& c : g->components())
      if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) list.emplace_back(b);
  if (building()) return;
  for (const auto& r : list) {
    MonoBehaviour* b = r.get();
    if (!b) continue;
    if (nowActive) {
      if (b->gameObject()->activeInHierarchy()) WakeBehaviour(b);
    } else {
      if (b->enabledSent_) {
        b->enabledSent_ = false;
        SafeCall(b, "OnDisable", [&] { b->OnDisable(); });
      }
      // Deactivating an object stops its coroutines.
      auto cs = b->coroutines_;
      for (auto& h : cs) StopCoroutine(h);
    }
  }
}

void Engine::Pause(bool paused) {
  app_.paused = paused;
  for (const auto& r : LiveBehaviours())
    if (MonoBehaviour* b = r.get(); b && b->awoken_)
      SafeCall(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Engine::Quit() {
  for (const auto& r : LiveBehaviours())
    if (MonoBehaviour* b = r.get(); b && b->awoken_)
      SafeCall(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  app_.quitRequested = true;
  if (prefs_.dirty) prefs_.Save();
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
  while (!pendingDestroys_.empty()) {
    auto list = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& r : list)
      if (Object* o = r.get()) DestroyNow(o);
  }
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
  if (auto* b = dynamic_cast<MonoBehaviour*>(c)) {
    if (callbacks && b->enabledSent_) {
      b->enabledSent_ = false;
      SafeCall(b, "OnDisable", [&] { b->OnDisable(); });
    }
    if (callbacks && b->awoken_) SafeCall(b, "OnDestroy", [&] { b->OnDestroy(); });
    b->StopAllCoroutines();
    for (auto& inv : invokes_)
      if (inv.ownerRaw == b) inv.cancelled = true;
  }
  for (auto& m : modules_) m->OnObjectDestroyed(c);
  c->slot()->object = nullptr;
  std::erase(tearingDown_, c);
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyHierarchy(GameObject* root, bool callbacks) { DestroyHierarchies({root}, callbacks); }

void Engine::DestroyHierarchies(const std::vector<GameObject*>& roots, bool callbacks) {
  std::vector<GameObject*> all;
  for (GameObject* r : roots)
    if (r && r->slot()->object) CollectHierarchy(r, all);
  const size_t guardStart = tearingDown_.size();
  tearingDown_.insert(tearingDown_.end(), all.begin(), all.end());
  if (callbacks) {
    std::vector<Ref<MonoBehaviour>> list;
    for (GameObject* go : all)
      for (const auto& c : go->components())
        if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) list.emplace_back(b);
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
  // The hierarchies may have changed in the handlers: collect again.
  all.clear();
  for (GameObject* r : roots)
    if (r && r->slot()->object) CollectHierarchy(r, all);
  std::unordered_set<const MonoBehaviour*> stopped;
  for (GameObject* go : all) {
    for (const auto& c : go->components()) {
      if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) {
        b->StopAllCoroutines();
        stopped.insert(b);
      }
      for (auto& m : modules_) m->OnObjectDestroyed(c.get());
      c->slot()->object = nullptr;
    }
    for (auto& m : modules_) m->OnObjectDestroyed(go);
    go->slot()->object = nullptr;
  }
  if (!stopped.empty())
    for (auto& inv : invokes_)
      if (stopped.count(inv.ownerRaw)) inv.cancelled = true;
  for (GameObject* r : roots) {
    if (!r || std::find(all.begin(), all.end(), r) == all.end()) continue;
    if (Transform* p = r->transform()->parent()) std::erase(p->children_, r->transform());
    r->transform()->parent_ = nullptr;
  }
  // One pass per scene takes the objects out; they are deleted together afterwards.
  std::unordered_set<const GameObject*> doomed(all.begin(), all.end());
  std::vector<Scene*> touched;
  for (GameObject* go : all)
    if (go->scene() && std::find(touched.begin(), touched.end(), go->scene()) == touched.end())
      touched.push_back(go->scene());
  std::vector<std::unique_ptr<GameObject>> graveyard;
  for (Scene* s : touched) {
    auto& objs = s->objects_;
    auto keep = std::stable_partition(objs.begin(), objs.end(),
                                      [&](const auto& p) { return !doomed.count(p.get()); });
    for (auto it = keep; it != objs.end(); ++it) graveyard.push_back(std::move(*it));
    objs.erase(keep, objs.end());
  }
  for (auto& go : graveyard) go->components_.clear();
  graveyard.clear();
  tearingDown_.resize(std::min(tearingDown_.size(), guardStart));
  for (auto it = prefabs_.begin(); it != prefabs_.end();)
    it = doomed.count(it->second) ? prefabs_.erase(it) : std::next(it);
}

void Engine::MoveSubtreeToScene(GameObject* go, Scene* to) {
  if (!go || !to) return;
  std::vector<GameObject*> all;
  CollectHierarchy(go, all);
  for (GameObject* g : all) {
    Scene* from = g->scene();
    if (from == to || !from) continue;
    auto& src = from->objects_;
    auto it = std::find_if(src.begin(), src.end(), [g](const auto& p) { return p.get() == g; });
    if (it == src.end()) continue;
    auto owned = std::move(*it);
    src.erase(it);
    owned->scene_ = to;
    to->objects_.push_back(std::move(owned));
  }
}

void Engine::MoveToDontDestroy(GameObject* go) {
  if (go->transform()->parent()) go->transform()->SetParent(nullptr, true);
  MoveSubtreeToScene(go, dontDestroy_.get());
}

}  // namespace trackway
