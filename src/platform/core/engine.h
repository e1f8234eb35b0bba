#pragma once
// The engine: one instance per run of the player or per test. It owns the scenes and their objects, the
// frame loop, coroutines and invokes, and the per-run services (time, input, log, prefs, resources).
// Static engine APIs (Time, Input, Debug, SceneManager, ...) reach the most recently created live engine.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/component_index.h"
#include "platform/core/component_registry.h"
#include "platform/core/content_folder.h"
#include "platform/core/coroutine.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/json_fwd.h"
#include "platform/core/object_table.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/storage/player_prefs.h"

namespace trackway {

class MonoBehaviour;
class Behaviour;

// A part of the engine that hooks into the frame (physics, audio, tweens, native services ...).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnFrameStart() {}
  virtual void OnFixedStep() {}  // after FixedUpdate of every behaviour
  virtual void OnUpdate() {}     // after Update of every behaviour
  virtual void OnLateFrame() {}  // after LateUpdate
  virtual void OnObjectDestroyed(Object*) {}
  // Whether OnObjectDestroyed wants objects of this one's type: asked once per type of object (the answer
  // must depend on the object's type only), so that a destroy calls only the modules that keep such objects.
  virtual bool WatchesDestroyOf(const Object*) const { return true; }
  // A local pose or parent changed (physics keeps its boxes). Not called for a transform that the physics
  // world holds as moved already or as bare of colliders (Transform::Changed tests that itself).
  virtual void OnTransformChanged(Transform*) {}
  virtual void OnComponentAttached(Component*) {}  // a component joined its game object
  virtual void OnParentChanged(Transform*) {}      // a transform moved to another parent (or to the root)
  // The engine is about to tear its objects down (without messages): every object is still live.
  virtual void OnTearDown() {}
};

// The hooks of EngineModule, by number. The engine calls a module only at the hooks its type overrides.
namespace module_hooks {
inline constexpr size_t kFrameStart = 0;
inline constexpr size_t kFixedStep = 1;
inline constexpr size_t kUpdate = 2;
inline constexpr size_t kLateFrame = 3;
inline constexpr size_t kObjectDestroyed = 4;
inline constexpr size_t kTransformChanged = 5;
inline constexpr size_t kComponentAttached = 6;
inline constexpr size_t kParentChanged = 7;
inline constexpr size_t kTearDown = 8;
inline constexpr size_t kCount = 9;

template <class C, class... A>
constexpr bool DeclaredInEngineModule(void (C::*)(A...)) {
  return std::is_same_v<C, EngineModule>;
}

// Which hooks M (or a base between it and EngineModule) overrides; a hook counts as overridden when that
// cannot be seen from here.
// clang-format off
template <class M>
constexpr std::array<bool, kCount> Of() {
  return {
      !requires { requires DeclaredInEngineModule(&M::OnFrameStart); },
      !requires { requires DeclaredInEngineModule(&M::OnFixedStep); },
      !requires { requires DeclaredInEngineModule(&M::OnUpdate); },
      !requires { requires DeclaredInEngineModule(&M::OnLateFrame); },
      !requires { requires DeclaredInEngineModule(&M::OnObjectDestroyed); },
      !requires { requires DeclaredInEngineModule(&M::OnTransformChanged); },
      !requires { requires DeclaredInEngineModule(&M::OnComponentAttached); },
      !requires { requires DeclaredInEngineModule(&M::OnParentChanged); },
      !requires { requires DeclaredInEngineModule(&M::OnTearDown); },
  };
}
// clang-format on
}  // namespace module_hooks

struct EngineOptions {
  std::string dataDir;  // empty: a default under the user's data home
  std::string contentDir = ContentFolder::OfRunningProgram();  // empty: the program has none beside it
  uint32_t seed = 0;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool echoLog = false;  // also print every log line to stdout
};

struct ApplicationState {
  int targetFrameRate = -1;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::vector<std::string> openedURLs;
  bool quitRequested = false;
  bool paused = false;
  std::string version = "1.0";
  std::string bundleIdentifier = "com.trackway.game";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int deviceGeneration = 0;  // the device generation the platform reports (Device::generation)
  std::string systemLanguage = "en";
};

struct PendingInvoke {
  Ref<MonoBehaviour> owner;
  MonoBehaviour* ownerRaw = nullptr;
  std::string name;
  std::function<void()> fn;
  double at = 0;
  double rate = -1;
  bool cancelled = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // One frame of realDt seconds of real time, in the order of the engine's frame.
  void Frame(float realDt);
  // Sends OnApplicationPause to every behaviour.
  void Pause(bool paused);
  // Sends OnApplicationQuit and saves the player preferences.
  void Quit();

  // Loads a scene now (outside a frame: boot and tests). Returns an error text on failure.
  std::optional<std::string> LoadSceneNow(const std::string& name,
                                          LoadSceneMode mode = LoadSceneMode::Single);
  // Parses and builds a scene from JSON text (for tests); the file name is used in errors.
  std::optional<std::string> LoadSceneFromText(const std::string& text, const std::string& fileName,
                                               LoadSceneMode mode = LoadSceneMode::Additive,
                                               std::string sceneName = {});
  // Scene and resource names: relative, no "..", no backslash.
  static bool ValidName(const std::string& name);

  ComponentRegistry& components() { return registry_; }
  LogBuffer& log() { return log_; }
  TimeState& time() { return time_; }
  InputFrames& input() { return input_; }
  PlayerPrefsStore& prefs() { return prefs_; }
  ApplicationState& application() { return app_; }
  RandomGenerator& random() { return random_; }
  const EngineOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }
  const std::string& contentDir() const { return options_.contentDir; }
  bool inFrame() const { return inFrame_; }

  template <class M>
  M* AddModule(std::unique_ptr<M> module) {
    M* raw = module.get();
    // The hooks are read off M itself only when the module is exactly an M.
    std::array<bool, module_hooks::kCount> hooks;
    hooks.fill(true);
    if (typeid(*raw) == typeid(M)) hooks = module_hooks::Of<M>();
    modules_.push_back(std::move(module));
    for (size_t h = 0; h < module_hooks::kCount; ++h)
      if (hooks[h]) hooked_[h].push_back(raw);
    moduleCache_.clear();
    destroyWatchers_.clear();
    return raw;
  }
  // The first module that is an M; found once, then remembered.
  template <class M>
  M* GetModule() const {
    static const size_t slot = NewModuleSlot();
    if (slot < moduleCache_.size() && moduleCache_[slot]) return static_cast<M*>(moduleCache_[slot]);
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<M*>(m.get())) {
        if (slot >= moduleCache_.size()) moduleCache_.resize(slot + 1);
        moduleCache_[slot] = t;
        return t;
      }
    return nullptr;
  }

  // ---- for the engine areas ----
  // The scene that holds prefab assets; their objects take no part in the frame or in queries.
  Scene* assetScene() const { return assets_.get(); }
  // Loaders of assets named in data as {"resource": "path"}, by the asset's type name.
  using AssetLoader = std::function<Object*(const std::string& path)>;
  void RegisterAssetLoader(const std::string& typeName, AssetLoader loader) {
    assetLoaders_[typeName] = std::move(loader);
  }
  Object* LoadAsset(const std::string& typeName, const std::string& path);
  // Keeps an asset alive for the engine's lifetime (resources caches).
  template <class T>
  T* KeepAsset(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    ownedAssets_.push_back(std::move(asset));
    return raw;
  }
  // The live object with this instance id, or null.
  Object* FindObject(int instanceId) const;
  CoroutineHandle StartCoroutine(MonoBehaviour* owner, Coroutine coroutine);
  void StopCoroutine(const CoroutineHandle& h);
  // Calls a message on a behaviour; an exception is logged and ends that call only.
  template <class F>
  void SafeCall(const Object* who, const char* what, F&& f);
  // Changes whenever what lookups by type can find may have changed: a component attached or gone, an object
  // activated, deactivated or reparented, a behaviour enabled or disabled, a tag set, a destroy asked for, a
  // scene loaded or unloaded. Lookups that keep an answer (the main camera) keep it while this stays.
  uint64_t structureVersion() const { return structureVersion_; }

 private:
  // ---- plumbing of the engine's own API classes ----
  friend class Object;
  friend class GameObject;
  friend class Component;
  friend class Behaviour;
  friend class Transform;
  friend class MonoBehaviour;
  friend class SceneManager;
  friend class Resources;

  void TransformChanged(Transform* t) {
    for (EngineModule* m : hooked_[module_hooks::kTransformChanged]) m->OnTransformChanged(t);
  }
  void ParentChanged(Transform* t) {
    for (EngineModule* m : hooked_[module_hooks::kParentChanged]) m->OnParentChanged(t);
  }
  void ComponentAttached(Component* c) {
    for (EngineModule* m : hooked_[module_hooks::kComponentAttached]) m->OnComponentAttached(c);
  }
  // Tells the modules that keep objects of its type that the object goes.
  void ObjectDestroyed(Object* o);
  void StructureChanged() { ++structureVersion_; }
  // The live components that are T, in creation order (entries of components that went read null).
  template <class T>
  const std::vector<ComponentIndex::Entry>& ComponentsOf() {
    return index_.Of<T>();
  }
  // Whether lookups by type find the component of a live index entry: not being destroyed, on an active
  // object of a loaded scene (or the persistent one).
  static bool Findable(const Component* c);
  Scene* activeScene() const { return activeScene_; }
  void setActiveScene(Scene* s) { activeScene_ = s; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* dontDestroyScene() const { return dontDestroy_.get(); }
  Scene* FindScene(const std::string& name) const;
  int RegisterObject(Object* o);
  void UnregisterObject(Object* o);
  void ScheduleDestroy(Object* o, float delay);
  void DestroyNow(Object* o);
  void MoveToDontDestroy(GameObject* go);
  void MoveSubtreeToScene(GameObject* go, Scene* to);
  // Every live object of loaded scenes (and the persistent scene), in creation order.
  template <class F>
  void ForEachSceneObject(F&& f) const;
  // Clones a hierarchy into the target scene (null: the active scene), parented and posed as given, and wakes
  // it unless a scene is being built.
  GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false,
                          const Vector3* position = nullptr, const Quaternion* rotation = nullptr,
                          Scene* target = nullptr);
  std::shared_ptr<AsyncOperation> QueueSceneLoad(const std::string& name, LoadSceneMode mode, bool async);
  std::shared_ptr<AsyncOperation> QueueSceneUnload(const std::string& name);
  void SetSceneLoadTime(const std::string& name, float seconds) { loadTimes_[name] = seconds; }
  void RegisterSceneBuilder(const std::string& name, std::function<void(Scene&)> b) {
    builders_[name] = std::move(b);
  }
  bool SceneExists(const std::string& name) const;
  std::string ScenePath(const std::string& name) const;
  GameObject* LoadPrefab(const std::string& path);
  void AwakeObject(GameObject* go);  // Awake + OnEnable of an active hierarchy, in creation order
  void OnComponentAdded(Component* c);
  void ActivationChanged(GameObject* go, bool nowActive);
  void AddInvoke(PendingInvoke invoke) { invokes_.push_back(std::move(invoke)); }
  std::vector<PendingInvoke>& invokes() { return invokes_; }
  bool building() const { return buildDepth_ > 0; }

  // Destroys every object without messages and drops the modules (the destructor).
  void TearDown();
  void RunStarts();
  void RunFixedSteps();
  void ResumeCoroutines(CoroutineWait::Kind phase);
  void Resume(const CoroutineHandle& h);
  void RunInvokes();
  void RunDestroys();
  void RunSceneOperations(float realDt);
  std::optional<std::string> BuildScene(const Json& doc, const std::string& name, const std::string& file,
                                        LoadSceneMode mode);
  std::vector<GameObject*> BuildObjects(const Json& objects, Scene* target, const std::string& file);
  void Wake(const std::vector<GameObject*>& roots);
  void QueueStart(MonoBehaviour* b);
  void WakeBehaviour(MonoBehaviour* b);
  // Adds a built scene (replacing the loaded ones for a single load), makes it active and wakes it.
  void ActivateScene(std::unique_ptr<Scene> scene, LoadSceneMode mode);
  void UnloadScene(Scene* scene);
  void UnloadAllForSingle();
  // Every behaviour of the loaded scenes, in creation order.
  std::vector<Ref<MonoBehaviour>> LiveBehaviours();
  // Makes the list of the frame's behaviours (those started, of loaded scenes, in creation order) current:
  // it is made again only when the structure changed or a behaviour started since it was made.
  void RefreshFrameBehaviours();
  // A behaviour of the frame's list went (destroyed or deleted): the passes skip it from now on.
  void LeaveFrameBehaviours(Component* c);
  // Adds a scene to the loaded ones.
  Scene* ListScene(std::unique_ptr<Scene> scene);
  // Sends a message (one of frame_messages) to each behaviour of the frame's list whose type answers it and
  // that has started and is active and enabled.
  template <class F>
  void CallStarted(uint8_t message, const char* what, F&& call);
  void DestroyHierarchy(GameObject* go, bool callbacks);
  void DestroyHierarchies(const std::vector<GameObject*>& rootList, bool callbacks);
  // Takes destroyed game objects out of their scenes' lists (one pass per scene) and deletes them.
  void DropFromScenes(const std::vector<GameObject*>& gone);
  // Drops the objects the running deferred destroys took down so far (before a scene that holds them goes).
  void FlushDestroyBatch();
  void RemoveComponent(Component* c, bool callbacks);

  EngineOptions options_;
  std::string dataDir_;
  Engine* previous_ = nullptr;
  LogBuffer log_;
  TimeState time_;
  InputFrames input_;
  PlayerPrefsStore prefs_;
  ApplicationState app_;
  RandomGenerator random_;
  ComponentRegistry registry_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  // The modules that override each hook, in the order they were added.
  std::array<std::vector<EngineModule*>, module_hooks::kCount> hooked_;
  // Per type of destroyed object, the modules of hooked_[kObjectDestroyed] that watch it, as bits.
  std::unordered_map<const std::type_info*, uint64_t> destroyWatchers_;
  // Process-wide numbers of the module types asked for, and this engine's module of each.
  static size_t NewModuleSlot();
  mutable std::vector<EngineModule*> moduleCache_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroy_;
  std::unique_ptr<Scene> assets_;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::map<std::string, float> loadTimes_;
  std::map<std::string, std::function<void(Scene&)>> builders_;
  std::map<std::string, GameObject*> prefabs_;
  std::map<std::string, AssetLoader> assetLoaders_;
  std::vector<std::unique_ptr<Object>> ownedAssets_;
  std::map<std::string, Object*> textAssets_;
  std::vector<Object*> tearingDown_;
  // While the deferred destroys of a frame run, the game objects they take down (components already gone)
  // stay in their scenes' lists, skipped by every lookup, and leave them together when the destroys are
  // done: one pass over a scene's objects however many are destroyed.
  int destroyBatch_ = 0;
  std::vector<GameObject*> batchGone_;
  std::vector<std::shared_ptr<AsyncOperation>> sceneOps_;

  ObjectTable objects_;
  int nextInstanceId_ = 1;
  ComponentIndex index_;
  uint64_t structureVersion_ = 0;
  struct DelayedDestroy {
    Ref<Object> target;
    double at;
  };
  // The destroys waiting for their time and for the frame's end, with room reserved for a usual frame's.
  static constexpr size_t kDestroysReserved = 64;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Object>> pendingDestroys_;

  std::vector<Ref<MonoBehaviour>> unstarted_;
  // The structure version at the start of the last pass of Starts, and whether a behaviour was queued since.
  uint64_t startsVersion_ = ~uint64_t{0};
  bool queuedSinceStarts_ = false;
  // The frame's behaviours, taken after Start, with the frame messages their types answer. An entry of a
  // behaviour that went reads null (see LeaveFrameBehaviours).
  struct FrameEntry {
    MonoBehaviour* behaviour = nullptr;
    uint8_t messages = 0;
    bool active = false;  // active and enabled when the list was made
  };
  std::vector<FrameEntry> frameBehaviours_;
  uint64_t frameBehavioursVersion_ = ~uint64_t{0};  // the structure version they were taken at
  bool startedSinceFrameBehaviours_ = false;
  std::vector<CoroutineHandle> coroutines_;
  std::vector<PendingInvoke> invokes_;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  int echoListener_ = 0;
};

template <class F>
void Engine::ForEachSceneObject(F&& f) const {
  auto visit = [&](const Scene* s) {
    if (!s) return;
    for (size_t i = 0; i < s->objects().size(); ++i)
      if (GameObject* go = s->objects()[i].get(); go->slot()->object) f(go);
  };
  for (const auto& s : scenes_) visit(s.get());
  visit(dontDestroy_.get());
}

template <class F>
void Engine::SafeCall(const Object* who, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::Write(LogType::Exception,
                 fmt::format("Exception in {} ({}): {}", what, who ? who->name() : "", e.what()));
  } catch (...) {
    Debug::Write(LogType::Exception, fmt::format("Exception in {} ({})", what, who ? who->name() : ""));
  }
}

// ---- Object templates that need the engine ----

template <class T>
requires(!std::is_same_v<T, GameObject>) T* Object::Instantiate(T* original) {
  if (!original) return nullptr;
  GameObject* src = original->gameObject();
  auto srcComponents = src->template GetComponents<T>();
  size_t index = 0;
  for (size_t i = 0; i < srcComponents.size(); ++i)
    if (srcComponents[i] == original) index = i;
  GameObject* clone = Instantiate(src);
  if (!clone) return nullptr;
  auto comps = clone->template GetComponents<T>();
  return index < comps.size() ? comps[index] : nullptr;
}

template <class T>
T* Object::FindObjectOfType() {
  if constexpr (std::is_same_v<T, GameObject>) {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  } else {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (const auto& entry : e->ComponentsOf<T>())
      if (entry.component && Engine::Findable(entry.component)) return static_cast<T*>(entry.component);
    return nullptr;
  }
}

template <class T>
std::vector<T*> Object::FindObjectsOfType() {
  std::vector<T*> out;
  FindObjectsOfType(out);
  return out;
}

template <class T>
void Object::FindObjectsOfType(std::vector<T*>& out) {
  out.clear();
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  if constexpr (std::is_same_v<T, GameObject>) {
    e->ForEachSceneObject([&](GameObject* go) {
      if (go->activeInHierarchy()) out.push_back(go);
    });
  } else {
    for (const auto& entry : e->ComponentsOf<T>())
      if (entry.component && Engine::Findable(entry.component))
        out.push_back(static_cast<T*>(entry.component));
  }
}

}  // namespace trackway
