// Scene and prefab building, cloning, and scene operations of the engine.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/storage/file_system.h"
#include "platform/storage/resources.h"

namespace trackway {

namespace {

void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectHierarchy(c->gameObject(), out);
}

std::string Describe(const Json& entry) {
  std::string s = "object";
  if (entry.is_object()) {
    if (auto it = entry.find("id"); it != entry.end()) s += " " + it->dump();
    if (auto it = entry.find("name"); it != entry.end() && it->is_string())
      s += " \"" + it->get<std::string>() + "\"";
  }
  return s;
}

// Resolves the ids of one scene or prefab file.
class FileResolver : public ReferenceResolver {
 public:
  explicit FileResolver(Engine& engine) : engine_(engine) {}
  std::map<long long, GameObject*> ids;

  Object* Resolve(const Json& ref, const char* expectedType) override {
    if (!ref.is_object())
      throw ContentError("expected a reference {\"ref\": id} or {\"resource\": path}, got " + ref.dump());
    if (auto r = ref.find("resource"); r != ref.end()) {
      if (!r->is_string()) throw ContentError("resource path must be a string");
      Object* asset = engine_.LoadAsset(expectedType, r->get<std::string>());
      if (!asset) throw ContentError("resource \"" + r->get<std::string>() + "\" not found");
      return asset;
    }
    auto r = ref.find("ref");
    if (r == ref.end() || !r->is_number_integer())
      throw ContentError("reference without an id: " + ref.dump());
    auto it = ids.find(r->get<long long>());
    if (it == ids.end()) throw ContentError("dangling reference to object " + r->dump());
    GameObject* go = it->second;
    auto t = ref.find("type");
    if (t == ref.end()) return go;
    if (!t->is_string()) throw ContentError("reference type must be a string");
    std::string type = t->get<std::string>();
    int index = 0;
    if (auto i = ref.find("index"); i != ref.end() && i->is_number_integer()) index = i->get<int>();
    for (const auto& c : go->components())
      if (type == c->typeName() && index-- == 0) return c.get();
    throw ContentError("dangling reference: object " + r->dump() + " has no component " + type);
  }

  Json Write(const Object*) override { return nullptr; }

 private:
  Engine& engine_;
};

// Maps a hierarchy's objects to their clones while fields are copied.
class CloneResolver : public ReferenceResolver {
 public:
  explicit CloneResolver(Engine& engine) : engine_(engine) {}
  std::map<const Object*, Object*> clones;

  Json Write(const Object* o) override {
    if (!o) return nullptr;
    return Json{{"instance", o->GetInstanceID()}};
  }
  Object* Resolve(const Json& ref, const char* expectedType) override {
    if (auto r = ref.find("resource"); r != ref.end() && r->is_string())
      return engine_.LoadAsset(expectedType, r->get<std::string>());
    auto i = ref.find("instance");
    if (i == ref.end()) return nullptr;
    Object* original = engine_.FindObject(i->get<int>());
    if (!original) return nullptr;
    auto it = clones.find(original);
    return it != clones.end() ? it->second : original;
  }

 private:
  Engine& engine_;
};

void WarnUnknownFields(const Json& entry, const Fields& f, const std::vector<std::string>& extra,
                       const std::string& where) {
  for (const auto& [key, value] : entry.items()) {
    if (std::find(f.seen().begin(), f.seen().end(), key) != f.seen().end()) continue;
    if (std::find(extra.begin(), extra.end(), key) != extra.end()) continue;
    Debug::LogWarning("{}: unknown field \"{}\"", where, key);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Building objects from data

std::vector<GameObject*> Engine::BuildObjects(const Json& objects, Scene* target, const std::string& file) {
  if (!objects.is_array()) throw ContentError(file + ": \"objects\" must be a list");
  FileResolver resolver(*this);
  std::vector<GameObject*> built;
  std::vector<std::pair<const Json*, GameObject*>> entries;
  // Components created for each component entry, in order.
  std::vector<std::vector<Component*>> comps;
  try {
    for (const auto& entry : objects) {
      if (!entry.is_object()) throw ContentError(Describe(entry) + ": must be an object");
      auto idIt = entry.find("id");
      if (idIt == entry.end() || !idIt->is_number_integer())
        throw ContentError(Describe(entry) + ": needs an integer \"id\"");
      long long id = idIt->get<long long>();
      if (resolver.ids.count(id)) throw ContentError(Describe(entry) + ": duplicate id");
      std::string name = "GameObject";
      if (auto n = entry.find("name"); n != entry.end()) {
        if (!n->is_string()) throw ContentError(Describe(entry) + ": \"name\" must be a string");
        name = n->get<std::string>();
      }
      GameObject* go = nullptr;
      if (auto p = entry.find("prefab"); p != entry.end()) {
        if (!p->is_string()) throw ContentError(Describe(entry) + ": \"prefab\" must be a path");
        GameObject* prefab = LoadPrefab(p->get<std::string>());
        if (!prefab)
          throw ContentError(Describe(entry) + ": prefab \"" + p->get<std::string>() +
                             "\" not found or malformed");
        go = Instantiate(prefab, nullptr, false, nullptr, nullptr, target);
        if (!go) throw ContentError(Describe(entry) + ": prefab could not be cloned");
        go->setName(name == "GameObject" ? prefab->name() : name);
        go->transform()->setName(go->name());
      } else {
        go = GameObject::Create(name, target);
      }
      built.push_back(go);
      resolver.ids[id] = go;
      entries.emplace_back(&entry, go);
      std::vector<Component*> made;
      if (auto cs = entry.find("components"); cs != entry.end()) {
        if (!cs->is_array()) throw ContentError(Describe(entry) + ": \"components\" must be a list");
        for (const auto& ce : *cs) {
          auto t = ce.is_object() ? ce.find("type") : ce.end();
          if (!ce.is_object() || t == ce.end() || !t->is_string())
            throw ContentError(Describe(entry) + ": a component needs a \"type\"");
          std::string type = t->get<std::string>();
          Component* c = nullptr;
          if (entry.contains("prefab")) c = go->GetComponent(type);  // overrides of the prefab's component
          if (!c) {
            if (type == "Transform")
              throw ContentError(Describe(entry) +
                                 ": the transform is given by position, rotation and scale");
            auto fresh = registry_.Create(type);
            if (!fresh) throw ContentError(Describe(entry) + ": unknown component type \"" + type + "\"");
            c = go->Attach(std::move(fresh));
          }
          made.push_back(c);
        }
      }
      comps.push_back(std::move(made));
    }
    // Hierarchy, pose and flags.
    for (auto& [entry, go] : entries) {
      try {
        if (auto p = entry->find("parent"); p != entry->end() && !p->is_null()) {
          if (!p->is_number_integer()) throw ContentError("\"parent\" must be an id");
          auto it = resolver.ids.find(p->get<long long>());
          if (it == resolver.ids.end()) throw ContentError("dangling parent " + p->dump());
          if (it->second->transform()->IsChildOf(go->transform())) throw ContentError("parent cycle");
          go->transform()->SetParent(it->second->transform(), false);
        }
        Fields pose = Fields::Reader(*entry, &resolver);
        go->transform()->Reflect(pose);
        if (auto a = entry->find("active"); a != entry->end()) {
          if (!a->is_boolean()) throw ContentError("\"active\" must be true or false");
          go->activeSelf_ = a->get<bool>();
        }
        if (auto t = entry->find("tag"); t != entry->end()) {
          if (!t->is_string()) throw ContentError("\"tag\" must be a string");
          go->setTag(t->get<std::string>());
        }
        if (auto l = entry->find("layer"); l != entry->end()) {
          if (!l->is_number_integer() || l->get<long long>() < 0 || l->get<long long>() > 31)
            throw ContentError("\"layer\" must be 0..31");
          go->setLayer(l->get<int>());
        }
      } catch (const ContentError& e) {
        throw ContentError(Describe(*entry) + ": " + e.what());
      } catch (const Json::exception& e) {
        throw ContentError(Describe(*entry) + ": " + e.what());
      }
    }
    // Component fields, now that every object exists.
    for (size_t i = 0; i < entries.size(); ++i) {
      const Json& entry = *entries[i].first;
      auto cs = entry.find("components");
      if (cs == entry.end()) continue;
      for (size_t k = 0; k < cs->size(); ++k) {
        const Json& ce = (*cs)[k];
        Component* c = comps[i][k];
        std::string where = file + ": " + Describe(entry) + ", component " + c->typeName();
        try {
          Fields f = Fields::Reader(ce, &resolver);
          c->Reflect(f);
          WarnUnknownFields(ce, f, {"type"}, where);
        } catch (const ContentError& e) {
          throw ContentError(Describe(entry) + ", component " + c->typeName() + ": " + e.what());
        } catch (const Json::exception& e) {
          throw ContentError(Describe(entry) + ", component " + c->typeName() + ": " + e.what());
        }
      }
    }
  } catch (...) {
    for (GameObject* go : built)
      if (go->slot()->object && !go->transform()->parent()) DestroyHierarchy(go, false);
    throw;
  }
  return built;
}

std::optional<std::string> Engine::BuildScene(const Json& doc, const std::string& name,
                                              const std::string& file, LoadSceneMode mode) {
  if (!doc.is_object()) return file + ": a scene file must hold an object";
  auto objs = doc.find("objects");
  if (objs == doc.end()) return file + ": missing \"objects\"";
  auto scene = std::make_unique<Scene>(name, file, nextSceneHandle_++);
  ++buildDepth_;
  try {
    BuildObjects(*objs, scene.get(), file);
  } catch (const ContentError& e) {
    --buildDepth_;
    return file + ": " + e.what();
  }
  --buildDepth_;
  ActivateScene(std::move(scene), mode);
  return std::nullopt;
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
  Scene* raw = scene.get();
  if (mode == LoadSceneMode::Single) UnloadAllForSingle();
  scenes_.push_back(std::move(scene));
  if (mode == LoadSceneMode::Single || !activeScene_) {
    activeScene_ = raw;
    time_.levelLoadTime = time_.time;
  }
  Wake(raw->GetRootGameObjects());
}

void Engine::UnloadScene(Scene* scene) {
  if (!scene) return;
  DestroyHierarchies(scene->GetRootGameObjects(), true);
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return;
  scene->loaded_ = false;
  auto owned = std::move(*it);
  scenes_.erase(it);
  if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
  if (!activeScene_) {
    scenes_.push_back(std::make_unique<Scene>("Untitled", "", nextSceneHandle_++));
    activeScene_ = scenes_.back().get();
  }
}

void Engine::UnloadAllForSingle() {
  auto all = std::move(scenes_);
  scenes_.clear();
  activeScene_ = nullptr;
  for (auto& s : all) {
    // Handlers may look up scenes: keep this one findable while it goes.
    DestroyHierarchies(s->GetRootGameObjects(), true);
    s->loaded_ = false;
  }
}

bool Engine::SceneExists(const std::string& name) const {
  if (builders_.count(name)) return true;
  if (!ValidName(name)) return false;
  return FileSystem::FileExists(ScenePath(name));
}

bool Engine::ValidName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
         name.front() != '/';
}

std::string Engine::ScenePath(const std::string& name) const {
  return options_.contentDir + "/scenes/" + name + ".scene.json";
}

std::optional<std::string> Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  if (auto b = builders_.find(name); b != builders_.end()) {
    auto scene = std::make_unique<Scene>(name, "", nextSceneHandle_++);
    ++buildDepth_;
    try {
      b->second(*scene);
    } catch (const std::exception& e) {
      --buildDepth_;
      DestroyHierarchies(scene->GetRootGameObjects(), false);
      return "scene " + name + ": " + e.what();
    }
    --buildDepth_;
    ActivateScene(std::move(scene), mode);
    return std::nullopt;
  }
  if (!ValidName(name)) return "invalid scene name \"" + name + "\"";
  std::string path = ScenePath(name);
  auto text = FileSystem::ReadAllText(path);
  if (!text) return "scene \"" + name + "\" not found (" + path + ")";
  return LoadSceneFromText(*text, path, mode, name);
}

std::optional<std::string> Engine::LoadSceneFromText(const std::string& text, const std::string& fileName,
                                                     LoadSceneMode mode, std::string sceneName) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fileName + ": malformed JSON";
  if (sceneName.empty()) {
    sceneName = std::filesystem::path(fileName).filename().string();
    if (auto dot = sceneName.find('.'); dot != std::string::npos) sceneName = sceneName.substr(0, dot);
    if (auto n = doc.find("name"); doc.is_object() && n != doc.end() && n->is_string())
      sceneName = n->get<std::string>();
  }
  return BuildScene(doc, sceneName, fileName, mode);
}

// ---------------------------------------------------------------------------------------------------------------
// Prefabs and assets

GameObject* Engine::LoadPrefab(const std::string& path) {
  if (auto it = prefabs_.find(path); it != prefabs_.end() && it->second->slot()->object) return it->second;
  auto file = Resources::Locate(path.ends_with(".prefab.json") ? path : path + ".prefab.json");
  if (!file) file = Resources::Locate(path);
  if (!file) return nullptr;
  auto text = FileSystem::ReadAllText(*file);
  Json doc = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || doc.is_discarded() || !doc.is_object()) {
    Debug::LogError("{}: malformed prefab", *file);
    return nullptr;
  }
  ++buildDepth_;
  std::vector<GameObject*> built;
  try {
    auto objs = doc.find("objects");
    if (objs == doc.end()) throw ContentError("missing \"objects\"");
    built = BuildObjects(*objs, assets_.get(), *file);
    if (built.empty()) throw ContentError("a prefab needs at least one object");
  } catch (const ContentError& e) {
    --buildDepth_;
    Debug::LogError("{}: {}", *file, e.what());
    return nullptr;
  }
  --buildDepth_;
  GameObject* root = built.front();
  for (GameObject* go : built)  // objects outside the root's hierarchy are not part of the prefab
    if (go != root && !go->transform()->IsChildOf(root->transform()) && !go->transform()->parent())
      DestroyHierarchy(go, false);
  prefabs_[path] = root;
  return root;
}

Object* Engine::LoadAsset(const std::string& typeName, const std::string& path) {
  if (auto it = assetLoaders_.find(typeName); it != assetLoaders_.end()) return it->second(path);
  if (typeName == GameObject::kTypeName) return LoadPrefab(path);
  if (typeName == std::string("TextAsset") || typeName == std::string("Object"))
    return Resources::LoadTextAsset(path);
  throw ContentError(std::string("no loader for assets of type ") + typeName);
}

// ---------------------------------------------------------------------------------------------------------------
// Cloning

GameObject* Engine::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation, Scene* target) {
  if (!original || !original->slot()->object) {
    Debug::LogError("Instantiate: the object to clone is null");
    return nullptr;
  }
  if (!target) target = parent ? parent->gameObject()->scene() : activeScene_;
  std::vector<GameObject*> all;
  CollectHierarchy(original, all);
  CloneResolver resolver(*this);
  std::vector<GameObject*> clones;
  ++buildDepth_;
  for (GameObject* src : all) {
    GameObject* c = GameObject::Create(
        src == original && !original->isAsset() ? src->name() + "(Clone)" : src->name(), target);
    c->activeSelf_ = src->activeSelf_;
    c->tag_ = src->tag_;
    c->layer_ = src->layer_;
    resolver.clones[src] = c;
    resolver.clones[src->transform()] = c->transform();
    clones.push_back(c);
  }
  if (original->isAsset()) clones.front()->setName(original->name() + "(Clone)");
  clones.front()->transform()->setName(clones.front()->name());
  std::vector<std::pair<Component*, Component*>> pairs;
  for (size_t i = 0; i < all.size(); ++i) {
    GameObject* src = all[i];
    GameObject* dst = clones[i];
    if (i > 0) {
      auto* p = static_cast<Transform*>(resolver.clones[src->transform()->parent()]);
      dst->transform()->AttachTo(p);
    }
    dst->transform()->localPosition_ = src->transform()->localPosition_;
    dst->transform()->localRotation_ = src->transform()->localRotation_;
    dst->transform()->localScale_ = src->transform()->localScale_;
    for (const auto& comp : src->components()) {
      if (dynamic_cast<Transform*>(comp.get())) continue;
      auto fresh = registry_.Create(comp->typeName());
      if (!fresh) {
        Debug::LogError("Instantiate: component type \"{}\" is not registered and was not cloned",
                        comp->typeName());
        continue;
      }
      Component* made = dst->Attach(std::move(fresh));
      resolver.clones[comp.get()] = made;
      pairs.emplace_back(comp.get(), made);
    }
  }
  GameObject* root = clones.front();
  Transform* rt = root->transform();
  if (parent) {
    if (worldPositionStays) {
      rt->SetParent(parent, false);
      rt->setPosition(original->transform()->position());
      rt->setRotation(original->transform()->rotation());
    } else {
      rt->SetParent(parent, false);
    }
  } else {
    rt->localPosition_ = original->transform()->position();
    rt->localRotation_ = original->transform()->rotation();
  }
  if (position) rt->setPosition(*position);
  if (rotation) rt->setRotation(*rotation);
  for (auto& [src, dst] : pairs) {
    try {
      Json data = Json::object();
      Fields w = Fields::Writer(data, &resolver);
      src->Reflect(w);
      Fields r = Fields::Reader(data, &resolver);
      dst->Reflect(r);
    } catch (const std::exception& e) {
      Debug::LogError("Instantiate: fields of {} on {} could not be copied: {}", src->typeName(), src->name(),
                      e.what());
    }
  }
  --buildDepth_;
  if (!building() && root->activeInHierarchy()) Wake({root});
  return root;
}

// ---------------------------------------------------------------------------------------------------------------
// Scene operations

std::shared_ptr<AsyncOperation> Engine::QueueSceneLoad(const std::string& name, LoadSceneMode mode,
                                                       bool async) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  if (!SceneExists(name)) {
    op->error_ = "scene \"" + name + "\" not found";
    op->done_ = true;
    op->progress_ = 1;
    Debug::LogError("Scene '{}' couldn't be loaded: it is not in the content", name);
    return op;
  }
  double loadTime = 0;
  if (async) {
    if (auto it = loadTimes_.find(name); it != loadTimes_.end()) {
      loadTime = it->second;
    } else if (!builders_.count(name)) {
      auto text = FileSystem::ReadAllText(ScenePath(name));
      Json doc = text ? Json::parse(*text, nullptr, false) : Json();
      if (doc.is_object())
        if (auto t = doc.find("loadTime"); t != doc.end() && t->is_number())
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
  for (size_t i = 0; i < sceneOps_.size(); ++i) {
    auto op = sceneOps_[i];
    if (op->done_) continue;
    if (op->started_) op->elapsed_ += realDt;
    op->started_ = true;
    op->progress_ =
        op->loadTime_ > 0 ? static_cast<float>(std::min(0.9, 0.9 * op->elapsed_ / op->loadTime_)) : 0.9f;
    if (op->elapsed_ + 1e-6 < op->loadTime_ || !op->allowSceneActivation)
      break;  // later ones wait their turn
    if (op->unload_) {
      UnloadScene(FindScene(op->sceneName_));
    } else if (auto err = LoadSceneNow(op->sceneName_, op->mode_)) {
      op->error_ = *err;
      Debug::LogError("{}", *err);
    }
    op->done_ = true;
    op->progress_ = 1;
    if (op->completed) op->completed(*op);
  }
  std::erase_if(sceneOps_, [](const auto& op) { return op->done_; });
}

// ---------------------------------------------------------------------------------------------------------------
// Scene and SceneManager

Scene::~Scene() = default;

int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform()->parent()) out.push_back(o.get());
  return out;
}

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
