// Scene operations of the engine: building, activating and unloading scenes, queued loads, moving objects
// between scenes, and SceneManager.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/core/content_file.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/hierarchy.h"
#include "platform/core/mono_behaviour.h"
#include "platform/storage/file_system.h"
#include "platform/storage/json_asset.h"

namespace trackway {

// ---------------------------------------------------------------------------------------------------------------
// Scenes

std::optional<std::string> Engine::BuildScene(const Json& doc, const std::string& name,
                                              const std::string& file, LoadSceneMode mode) {
  // Errors come back as text and nullopt means success. ActivateScene is reached only after
  // BuildObjects has returned, so a file refused before that point leaves the loaded scenes in
  // place, even in Single mode.
  if (!doc.is_object()) return file + ": a scene file must hold an object";
  auto objs = doc.find("objects");
  if (objs == doc.end()) return file + ": missing \"objects\"";
  // "root": NAME hangs every top-level object of the file under one new object of that name, so that the
  // scene's content can be found, and removed, as one hierarchy.
  Json rooted;
  if (auto root = doc.find("root"); root != doc.end()) {
    if (!root->is_string() || root->get<std::string>().empty()) return file + ": \"root\" must be a name";
    if (!objs->is_array()) return file + ": \"objects\" must be a list";
    // The new root needs an id that no entry uses, so it gets one above the largest integer id:
    // ids 3 and 7 give 8, and a file without ids gives 1.
    int64_t rootId = 0;
    for (const Json& o : *objs)
      if (auto id = o.find("id"); o.is_object() && id != o.end() && id->is_number_integer())
        rootId = std::max(rootId, id->get<int64_t>());
    ++rootId;
    rooted = Json::array();
    rooted.push_back(Json{{"id", rootId}, {"name", root->get<std::string>()}});
    // Entries are copied because the document is const. A missing or null parent marks a top-level
    // entry and gets rootId; an entry that is not an object passes through unchanged, for
    // BuildObjects to judge.
    for (Json o : *objs) {
      if (auto parent = o.find("parent"); o.is_object() && (parent == o.end() || parent->is_null()))
        o["parent"] = rootId;
      rooted.push_back(std::move(o));
    }
  }
  // rooted is still null when the file has no "root", so the list is then used in place without a
  // copy.
  const Json& entries = rooted.is_null() ? *objs : rooted;
  auto scene = std::make_unique<Scene>(name, file, nextSceneHandle_++);
  ++buildDepth_;
  try {
    BuildObjects(entries, scene.get(), file);
  } catch (const ContentError& e) {
    --buildDepth_;
    return file + ": " + e.what();
  }
  --buildDepth_;
  ActivateScene(std::move(scene), mode);
  return std::nullopt;
}

// The order matters: in Single mode the old scenes go first, then the new one is listed and made
// active, and only then are its objects woken, so code run by Wake already finds its own scene in
// the list.
void Engine::ActivateScene(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
  Scene* raw = scene.get();
  if (mode == LoadSceneMode::Single) UnloadAllForSingle();
  ListScene(std::move(scene));
  // An additive load beside an active scene changes neither activeScene_ nor levelLoadTime; it
  // takes over only when no scene is active.
  if (mode == LoadSceneMode::Single || !activeScene_) {
    activeScene_ = raw;
    time_.levelLoadTime = time_.time;
  }
  Wake(raw->GetRootGameObjects());
}

// The objects are destroyed while the scene is still in scenes_, so OnDisable and OnDestroy
// handlers run before it leaves the list. Null is ignored.
void Engine::UnloadScene(Scene* scene) {
  if (!scene) return;
  DestroyHierarchies(scene->GetRootGameObjects(), true);
  // During RunDestroys the destroyed objects are only parked as raw pointers in batchGone_. They
  // must be dropped before the scene that owns them is freed, or the later flush would read
  // deleted objects.
  FlushDestroyBatch();
  // Searched only after the handlers have run, since they may have changed scenes_ and an earlier
  // iterator could be stale.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return;
  scene->loaded_ = false;
  scene->listed_ = false;
  StructureChanged();
  // Keeps the scene alive until the function returns, by which time activeScene_ points elsewhere.
  auto owned = std::move(*it);
  scenes_.erase(it);
  // The first listed scene takes over; if none is left, an empty one is created so that
  // activeScene_ is not null afterwards.
  if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
  if (!activeScene_) activeScene_ = ListScene(std::make_unique<Scene>("Untitled", "", nextSceneHandle_++));
}

Scene* Engine::ListScene(std::unique_ptr<Scene> scene) {
  scene->listed_ = true;
  StructureChanged();
  scenes_.push_back(std::move(scene));
  return scenes_.back().get();
}

void Engine::UnloadAllForSingle() {
  // The list is moved out before any handler runs, so a handler that adds a scene changes scenes_
  // and not the vector being walked here.
  auto all = std::move(scenes_);
  scenes_.clear();
  activeScene_ = nullptr;
  for (auto& s : all) s->listed_ = false;
  StructureChanged();
  for (auto& s : all) {
    // Handlers may look up scenes: keep this one findable while it goes.
    DestroyHierarchies(s->GetRootGameObjects(), true);
    s->loaded_ = false;
  }
  // Must come before the local list is destroyed: batchGone_ may hold pointers to objects that
  // these scenes own.
  FlushDestroyBatch();
}

// A registered builder counts without any file, and a name that ValidName refuses is not looked up
// on disk.
bool Engine::SceneExists(const std::string& name) const {
  if (builders_.count(name)) return true;
  if (!ValidName(name)) return false;
  return FileSystem::FileExists(ScenePath(name));
}

// Inner forward slashes are allowed, so "a/b" maps to scenes/a/b.scene.json under the content
// directory. Two dots in a row are refused anywhere, even in "a..b".
bool Engine::ValidName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
         name.front() != '/';
}

std::string Engine::ScenePath(const std::string& name) const {
  return options_.contentDir + "/scenes/" + name + ".scene.json";
}

std::optional<std::string> Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  // A builder takes precedence over a content file of the same name.
  if (auto b = builders_.find(name); b != builders_.end()) {
    auto scene = std::make_unique<Scene>(name, "", nextSceneHandle_++);
    ++buildDepth_;
    try {
      b->second(*scene);
    } catch (const std::exception& e) {
      --buildDepth_;
      // The scene was not activated, so what the builder made before throwing is taken down
      // without OnDisable or OnDestroy.
      DestroyHierarchies(scene->GetRootGameObjects(), false);
      return "scene " + name + ": " + e.what();
    }
    --buildDepth_;
    ActivateScene(std::move(scene), mode);
    return std::nullopt;
  }
  if (!ValidName(name)) return "invalid scene name \"" + name + "\"";
  std::string path = ScenePath(name);
  // The name comes from outside: a path the system refuses (too long, say) is an error, not an exception.
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (ec) return "scene \"" + name + "\": " + path + " cannot be checked: " + ec.message();
  if (!exists) return "scene \"" + name + "\" not found (" + path + ")";
  std::string error;
  try {
    auto text = ReadContentFile(path, &error);
    if (!text) return "scene \"" + name + "\": " + error;
    // The requested name is passed on, so a "name" inside the file does not replace it.
    return LoadSceneFromText(*text, path, mode, name);
  } catch (const std::bad_alloc&) {
    return path + ": out of memory while loading the scene";
  }
}

namespace {
// Memory held back while a scene's text is parsed and built. When an allocation fails, the reserve is given
// back and the failure raised: freeing the partly built values on the way out needs memory too (up to 16
// bytes for each element of the largest list, at most 8 times the text's size), and without the reserve that
// would end the process instead of the load.
class MemoryReserve {
 public:
  explicit MemoryReserve(size_t bytes) {
    // If malloc fails, block_ is null and GiveBack simply has nothing to free. The pointer is
    // static because a new-handler takes no arguments.
    block_.store(std::malloc(bytes));
    previous_ = std::set_new_handler(&GiveBack);
  }
  // The old handler is put back before the block is freed. The exchange leaves null behind, so the
  // block is freed once whether or not GiveBack ran earlier.
  ~MemoryReserve() {
    std::set_new_handler(previous_);
    std::free(block_.exchange(nullptr));
  }
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

 private:
  // operator new calls its handler again and again until memory is found or the handler throws.
  // Throwing here ends that loop at the first failure; later failures find block_ null and just
  // throw.
  static void GiveBack() {
    std::free(block_.exchange(nullptr));
    throw std::bad_alloc();
  }
  inline static std::atomic<void*> block_{nullptr};
  std::new_handler previous_ = nullptr;
};
}  // namespace

// The try covers the whole body, so the document and the reserve are already destroyed when the
// handler builds its message; fileName, a parameter, is still usable there.
std::optional<std::string> Engine::LoadSceneFromText(const std::string& text, const std::string& fileName,
                                                     LoadSceneMode mode, std::string sceneName) try {
  // Declared before doc so that it is destroyed after it. A text of 1,000 bytes holds back 8,000.
  MemoryReserve reserve(text.size() * 8);
  // With exceptions turned off, malformed text yields a discarded value instead of a throw.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fileName + ": malformed JSON";
  // The caller's name wins, then the file's "name" if it is a string, then the name derived from
  // the file name.
  if (sceneName.empty()) {
    sceneName = JsonAssetName(fileName);
    if (auto n = doc.find("name"); doc.is_object() && n != doc.end() && n->is_string())
      sceneName = n->get<std::string>();
  }
  return BuildScene(doc, sceneName, fileName, mode);
} catch (const std::bad_alloc&) {
  // The parse or the build ran out of memory: an error like any other bad content, not an abort.
  return fileName + ": out of memory while loading the scene";
}

// ---------------------------------------------------------------------------------------------------------------
// Scene operations

std::shared_ptr<AsyncOperation> Engine::QueueSceneLoad(const std::string& name, LoadSceneMode mode,
                                                       bool async) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  // An unknown scene gives an operation that is already done and carries an error. It does not
  // enter sceneOps_, so RunSceneOperations will not call its completed handler.
  if (!SceneExists(name)) {
    op->error_ = "scene \"" + name + "\" not found";
    op->done_ = true;
    op->progress_ = 1;
    Debug::LogError("Scene '{}' couldn't be loaded: it is not in the content", name);
    return op;
  }
  double loadTime = 0;
  if (async) {
    // A time in loadTimes_ beats the file's "loadTime"; negative file values become 0. Builder
    // scenes without an entry, and loads that are not async, take no time.
    if (auto it = loadTimes_.find(name); it != loadTimes_.end()) {
      loadTime = it->second;
    } else if (!builders_.count(name)) {
      auto doc = ReadJsonFile(ScenePath(name));
      if (doc && doc->is_object())
        if (auto t = doc->find("loadTime"); t != doc->end() && t->is_number())
          loadTime = std::max(0.0, t->get<double>());
    }
  }
  op->loadTime_ = loadTime;
  sceneOps_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> Engine::QueueSceneUnload(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->unload_ = true;
  if (!FindScene(name)) {
    op->error_ = "scene \"" + name + "\" is not loaded";
    op->done_ = true;
    op->progress_ = 1;
    return op;
  }
  sceneOps_.push_back(op);
  return op;
}

void Engine::RunSceneOperations(float realDt) {
  // Handlers run by an operation may queue more, so the loop uses an index and rereads the size,
  // and op is a shared_ptr copy that survives a reallocation.
  for (size_t i = 0; i < sceneOps_.size(); ++i) {
    auto op = sceneOps_[i];
    if (op->done_) continue;
    // The first call only starts the operation. With a load time of 1 and steps of 0.5, progress
    // reads 0, then 0.45, then 0.9, and the load runs in that third call.
    if (op->started_) op->elapsed_ += realDt;
    op->started_ = true;
    op->progress_ =
        op->loadTime_ > 0 ? static_cast<float>(std::min(0.9, 0.9 * op->elapsed_ / op->loadTime_)) : 0.9f;
    // An operation held back by allowSceneActivation stays at 0.9 at most and blocks everything
    // queued behind it, unloads included.
    if (op->elapsed_ + 1e-6 < op->loadTime_ || !op->allowSceneActivation)
      break;  // later ones wait their turn
    if (op->unload_) {
      // Looked up again by name, because the scene may have gone since it was queued; UnloadScene
      // accepts null.
      UnloadScene(FindScene(op->sceneName_));
    } else if (auto err = LoadSceneNow(op->sceneName_, op->mode_)) {
      op->error_ = *err;
      Debug::LogError("{}", *err);
    }
    // Failed loads finish too. Both fields are set before completed runs, so its handler sees a
    // finished operation.
    op->done_ = true;
    op->progress_ = 1;
    if (op->completed) op->completed(*op);
  }
  std::erase_if(sceneOps_, [](const auto& op) { return op->done_; });
}

// ---------------------------------------------------------------------------------------------------------------
// Moving objects between scenes

void Engine::MoveSubtreeToScene(GameObject* go, Scene* to) {
  if (!go || !to) return;
  std::vector<GameObject*> all;
  CollectHierarchy(go, all);
  // Lookups by type and the areas' activity checks depend on an object's scene.
  StructureChanged();
  for (GameObject* g : all) {
    Scene* from = g->scene();
    // Objects already in the target are skipped, which keeps their place in its list.
    if (from == to || !from) continue;
    auto& src = from->objects_;
    auto it = std::find_if(src.begin(), src.end(), [g](const auto& p) { return p.get() == g; });
    if (it == src.end()) continue;
    // Only ownership moves; the object's address stays the same, so pointers to it remain valid.
    auto owned = std::move(*it);
    src.erase(it);
    owned->scene_ = to;
    to->objects_.push_back(std::move(owned));
  }
}

void Engine::MoveToDontDestroy(GameObject* go) {
  // Detached first, because a child left under its old parent would be destroyed along with that
  // parent's hierarchy.
  if (go->transform()->parent()) go->transform()->SetParent(nullptr, true);
  MoveSubtreeToScene(go, dontDestroy_.get());
}

// ---------------------------------------------------------------------------------------------------------------
// Scene and SceneManager

Scene::~Scene() = default;

int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

// Destroyed objects can stay in objects_ until the batch is flushed; their cleared slot keeps them
// out of the result.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->slot()->object && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

// Only queues the load: the current scene stays until RunSceneOperations reaches the operation.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::Current().QueueSceneLoad(name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  return Engine::Current().QueueSceneLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return Engine::Current().QueueSceneUnload(name);
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

// The pointer is only compared with the listed scenes, so null or a scene no longer listed returns
// false.
bool SceneManager::SetActiveScene(Scene* scene) {
  Engine& e = Engine::Current();
  for (const auto& s : e.scenes())
    if (s.get() == scene) {
      e.setActiveScene(scene);
      return true;
    }
  return false;
}

Scene* SceneManager::GetSceneByName(const std::string& name) { return Engine::Current().FindScene(name); }

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = Engine::Current().scenes();
  // The negative check must precede the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<size_t>(index)].get();
}

bool SceneManager::SceneExists(const std::string& name) { return Engine::Current().SceneExists(name); }

void SceneManager::SetLoadTime(const std::string& name, float seconds) {
  Engine::Current().SetSceneLoadTime(name, seconds);
}

void SceneManager::RegisterScene(const std::string& name, std::function<void(Scene&)> builder) {
  Engine::Current().RegisterSceneBuilder(name, std::move(builder));
}

}  // namespace trackway
