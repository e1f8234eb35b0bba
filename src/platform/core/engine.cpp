#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/core/hierarchy.h"
#include "platform/core/mono_behaviour.h"
#include "platform/storage/file_system.h"

namespace trackway {

namespace {
Engine* current = nullptr;

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/trackway";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/trackway";
  return "trackway-data";
}

// The data folder as an absolute path, made once: save identifiers built from it would otherwise be read as
// relative to it a second time. A folder the system cannot resolve stays as given.
std::string AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  if (ec) return folder;
  absolute = absolute.lexically_normal();
  if (!absolute.has_filename() && absolute != absolute.root_path()) absolute = absolute.parent_path();
  return absolute.string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  previous_ = current;
  current = this;
  // Room for the destroys a usual frame asks for, so that the first of them allocate nothing mid-run.
  delayedDestroys_.reserve(kDestroysReserved);
  pendingDestroys_.reserve(kDestroysReserved);
  dataDir_ = AbsoluteFolder(options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir);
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
  dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", "", nextSceneHandle_++);
  dontDestroy_->listed_ = true;
  assets_ = std::make_unique<Scene>("Assets", "", nextSceneHandle_++);
  activeScene_ = ListScene(std::make_unique<Scene>("Untitled", "", nextSceneHandle_++));
  prefs_.setFile(dataDir_ + "/playerprefs.json");
  prefs_.Load();
}

Engine::~Engine() {
  TearDown();
  if (&Random::Current() == &random_) Random::SetGenerator(nullptr);
  current = previous_;
  if (current) Random::SetGenerator(&current->random_);
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

size_t Engine::NewModuleSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

int Engine::RegisterObject(Object* o) {
  int id = nextInstanceId_++;
  objects_.Add(id, o);
  return id;
}

void Engine::UnregisterObject(Object* o) { objects_.Remove(o->GetInstanceID(), o); }

Object* Engine::FindObject(int instanceId) const {
  Object* o = objects_.Find(instanceId);
  return o && o->slot()->object ? o : nullptr;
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
  for (EngineModule* m : hooked_[module_hooks::kFrameStart]) m->OnFrameStart();
  // 3. Start
  RunStarts();
  // Only Start sets the started flag, so one list serves the fixed steps, Update and LateUpdate of this
  // frame; behaviours destroyed on the way leave it.
  RefreshFrameBehaviours();
  // 4. fixed steps
  RunFixedSteps();
  // 5. Update, then invokes and coroutines
  CallStarted(frame_messages::kUpdate, "Update", [](MonoBehaviour* b) { b->Update(); });
  for (EngineModule* m : hooked_[module_hooks::kUpdate]) m->OnUpdate();
  RunInvokes();
  ResumeCoroutines(CoroutineWait::Kind::Frame);
  // 6. LateUpdate, then end-of-frame coroutines
  CallStarted(frame_messages::kLateUpdate, "LateUpdate", [](MonoBehaviour* b) { b->LateUpdate(); });
  for (EngineModule* m : hooked_[module_hooks::kLateFrame]) m->OnLateFrame();
  ResumeCoroutines(CoroutineWait::Kind::EndOfFrame);
  // 7. destroys, then scene loads
  RunDestroys();
  RunSceneOperations(realDt);
  inFrame_ = false;
}

bool Engine::Findable(const Component* c) {
  // No test of the slot: an index entry is nulled in the same call that clears its component's slot.
  if (c->destroyPending()) return false;
  const GameObject* go = c->gameObject();
  return go && go->activeInHierarchy() && go->scene() && go->scene()->listed_;
}

std::vector<Ref<MonoBehaviour>> Engine::LiveBehaviours() {
  std::vector<Ref<MonoBehaviour>> out;
  for (const auto& entry : ComponentsOf<MonoBehaviour>()) {
    auto* b = static_cast<MonoBehaviour*>(entry.component);
    if (!b || !b->slot()->object) continue;
    const GameObject* go = b->gameObject();
    if (go && go->scene() && go->scene()->listed_) out.emplace_back(b);
  }
  return out;
}

void Engine::RefreshFrameBehaviours() {
  // Which behaviours are live, started and in loaded scenes changes only with the structure or a Start.
  if (!startedSinceFrameBehaviours_ && frameBehavioursVersion_ == structureVersion_) return;
  for (const FrameEntry& e : frameBehaviours_)
    if (e.behaviour) e.behaviour->frameIndex_ = -1;
  frameBehaviours_.clear();
  // (A live index entry's component is live: see Findable.)
  for (const auto& entry : ComponentsOf<MonoBehaviour>()) {
    auto* b = static_cast<MonoBehaviour*>(entry.component);
    if (!b || !b->started_) continue;
    const GameObject* go = b->gameObject();
    if (!go || !go->scene() || !go->scene()->listed_) continue;
    b->frameIndex_ = static_cast<int>(frameBehaviours_.size());
    frameBehaviours_.push_back({b, b->frameMessages_, b->isActiveAndEnabled()});
  }
  frameBehavioursVersion_ = structureVersion_;
  startedSinceFrameBehaviours_ = false;
}

void Engine::LeaveFrameBehaviours(Component* c) {
  const int at = c->frameIndex_;
  c->frameIndex_ = -1;
  if (at < 0 || static_cast<size_t>(at) >= frameBehaviours_.size()) return;
  FrameEntry& e = frameBehaviours_[static_cast<size_t>(at)];
  if (static_cast<Component*>(e.behaviour) == c) e.behaviour = nullptr;
}

template <class F>
void Engine::CallStarted(uint8_t message, const char* what, F&& call) {
  // By place: a handler that destroys a behaviour of the list nulls its entry, and the list is made again
  // only between frames' Starts. Every behaviour of the list has started; while the structure stands as it
  // was when the list was made, no behaviour was enabled, disabled, activated or deactivated since, so the
  // activity taken then holds and an inactive behaviour is passed over without being read.
  for (size_t i = 0; i < frameBehaviours_.size(); ++i) {
    const FrameEntry e = frameBehaviours_[i];
    MonoBehaviour* b = e.behaviour;
    if (!b || !(e.messages & message)) continue;
    if (structureVersion_ == frameBehavioursVersion_ ? !e.active : !b->isActiveAndEnabled()) continue;
    SafeCall(b, what, [&] { call(b); });
  }
}

void Engine::RunStarts() {
  // A queued behaviour has awoken; it starts once it is active and enabled, which only a change of structure
  // (or a behaviour queued since) can bring about: without either, the last pass found every one not ready.
  if (!queuedSinceStarts_ && structureVersion_ == startsVersion_) return;
  queuedSinceStarts_ = false;
  startsVersion_ = structureVersion_;
  // Index loop: a Start may create objects whose Start then runs in the same pass.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    MonoBehaviour* b = unstarted_[i].get();
    if (!b || b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    startedSinceFrameBehaviours_ = true;
    SafeCall(b, "Start", [&] { b->Start(); });
  }
  std::erase_if(unstarted_, [](const Ref<MonoBehaviour>& r) {
    if (r && !r->started_) return false;
    if (r) r->startQueued_ = false;
    return true;
  });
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
    CallStarted(frame_messages::kFixedUpdate, "FixedUpdate", [](MonoBehaviour* b) { b->FixedUpdate(); });
    for (EngineModule* m : hooked_[module_hooks::kFixedStep]) m->OnFixedStep();
    ResumeCoroutines(CoroutineWait::Kind::Fixed);
    t.inFixedStep = false;
    t.deltaTime = frameDt;
  }
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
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
  if (b->started_ || b->startQueued_) return;
  b->startQueued_ = true;
  queuedSinceStarts_ = true;
  unstarted_.emplace_back(b);
}

void Engine::OnComponentAdded(Component* c) {
  if (building()) return;
  auto* b = MonoBehaviour::Of(c);
  if (!b || !c->gameObject() || c->gameObject()->isAsset() || !c->gameObject()->activeInHierarchy()) return;
  WakeBehaviour(b);
}

void Engine::AwakeObject(GameObject* go) { Wake({go}); }

void Engine::Wake(const std::vector<GameObject*>& roots) {
  std::vector<Ref<MonoBehaviour>> list;
  std::vector<GameObject*> pending;
  for (GameObject* r : roots)
    WalkHierarchy(
        r,
        [&](GameObject* go) {
          if (go->activeInHierarchy())
            for (const auto& c : go->components())
              if (auto* b = MonoBehaviour::Of(c.get())) list.emplace_back(b);
          return true;
        },
        pending);
  // Hierarchies built or cloned in one go come in creation order already.
  const auto byId = [](const auto& a, const auto& b) { return a->GetInstanceID() < b->GetInstanceID(); };
  if (!std::is_sorted(list.begin(), list.end(), byId)) std::sort(list.begin(), list.end(), byId);
  for (const auto& r : list)
    if (MonoBehaviour* b = r.get(); b && b->gameObject()->activeInHierarchy()) WakeBehaviour(b);
}

void Engine::ActivationChanged(GameObject* go, bool nowActive) {
  std::vector<GameObject*> all;
  // Only the part of the hierarchy whose activity follows this object.
  WalkHierarchy(go, [&](GameObject* g) {
    if (g != go && !g->activeSelf()) return false;
    all.push_back(g);
    return true;
  });
  std::vector<Ref<MonoBehaviour>> list;
  for (GameObject* g : all)
    for (const auto& c : g->components())
      if (auto* b = MonoBehaviour::Of(c.get())) list.emplace_back(b);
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
  // Whatever the pause handlers save flushes each folder once.
  FileSystem::FolderSyncBatch batch;
  for (const auto& r : LiveBehaviours())
    if (MonoBehaviour* b = r.get(); b && b->awoken_)
      SafeCall(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void Engine::Quit() {
  // Whatever the quit handlers save flushes each folder once.
  FileSystem::FolderSyncBatch batch;
  for (const auto& r : LiveBehaviours())
    if (MonoBehaviour* b = r.get(); b && b->awoken_)
      SafeCall(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  app_.quitRequested = true;
  if (prefs_.dirty) prefs_.Save();
}

}  // namespace trackway
