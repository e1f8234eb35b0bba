// Building objects from scene and prefab data, and cloning hierarchies with their references remapped.
#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

#include "platform/core/content_file.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/hierarchy.h"
#include "platform/core/mono_behaviour.h"
#include "platform/storage/json_asset.h"

namespace trackway {

namespace {

using fields_detail::ReadId;
using fields_detail::ShortText;

// Builds the subject of the error messages below. It has to work on entries that are themselves
// malformed, so a missing id or a name that is not a string is left out, and a value that is not
// an object gives plain "object".
std::string Describe(const Json& entry) {
  std::string s = "object";
  if (entry.is_object()) {
    if (auto it = entry.find("id"); it != entry.end()) s += " " + ShortText(*it);
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) s += " " + ShortText(*it);
  }
  return s;
}

// The prefab files being built, outermost first, to tell a cycle (a prefab that contains itself, directly
// or through others, as an object or a resource field) from a prefab used twice.
struct PrefabBuilds {
  std::vector<std::string> files;
  bool cycleFound = false;  // the error under way is a cycle: every build it passes gives up
};
// The list is one static shared by every caller, so a nested LoadPrefab call sees the files its
// outer calls are still building.
PrefabBuilds& PrefabsBeingBuilt() {
  static PrefabBuilds builds;
  return builds;
}

// Resolves the ids of one scene or prefab file.
class FileResolver : public ReferenceResolver {
 public:
  explicit FileResolver(Engine& engine) : engine_(engine) {}
  // By the file's ids: found in constant time however many objects the file holds.
  std::unordered_map<long long, GameObject*> ids;

  // Turns a reference into an object or throws, and does not return null for a missing target.
  // "resource" is looked at first, so a reference that also has "ref" is taken as an asset.
  Object* Resolve(const Json& ref, const char* expectedType) override {
    if (!ref.is_object())
      throw ContentError("expected a reference {\"ref\": id} or {\"resource\": path}, got " + ShortText(ref));
    if (auto r = ref.find("resource"); r != ref.end()) {
      if (!r->is_string()) throw ContentError("resource path must be a string");
      // The field's expected type picks the loader. For a GameObject this can lead back into
      // LoadPrefab and a nested BuildObjects, which has its own resolver, so ids of different
      // files do not mix.
      Object* asset = engine_.LoadAsset(expectedType, r->get<std::string>());
      if (!asset) throw ContentError("resource \"" + r->get<std::string>() + "\" not found");
      return asset;
    }
    auto r = ref.find("ref");
    if (r == ref.end()) throw ContentError("reference without an id: " + ShortText(ref));
    auto it = ids.find(ReadId(*r, "reference"));
    if (it == ids.end()) throw ContentError("dangling reference to object " + ShortText(*r));
    GameObject* go = it->second;
    auto t = ref.find("type");
    // Without a "type" the reference means the object itself; with one it means a component on it.
    if (t == ref.end()) return go;
    if (!t->is_string()) throw ContentError("reference type must be a string");
    std::string type = t->get<std::string>();
    int index = 0;
    if (auto i = ref.find("index"); i != ref.end() && i->is_number_integer())
      index = static_cast<int>(fields_detail::ReadInteger(*i, 0, std::numeric_limits<int>::max()));
    // The index counts only components whose type name is exactly the one asked for, because &&
    // lowers it on a name match alone. With components A, B, A and index 1, the first A lowers it
    // to 0, B leaves it, and the second A is returned.
    for (const auto& c : go->components())
      if (type == c->typeName() && index-- == 0) return c.get();
    throw ContentError("dangling reference: object " + ShortText(*r) + " has no component " + type);
  }

  // BuildObjects uses this resolver for reading only, so there is no id to write back.
  Json Write(const Object*) override { return nullptr; }

 private:
  Engine& engine_;
};

// Maps a hierarchy's objects to their clones while fields are copied.
class CloneResolver : public ReferenceResolver {
 public:
  explicit CloneResolver(Engine& engine) : engine_(engine) {}
  // Instantiate enters objects, transforms and components here, and must have entered all of them
  // before the first field is copied.
  std::map<const Object*, Object*> clones;

  // The instance id is only a token for the round trip within Instantiate, where Resolve looks it
  // up again.
  Json Write(const Object* o) override {
    if (!o) return nullptr;
    return Json{{"instance", o->GetInstanceID()}};
  }
  // A reference to something inside the cloned hierarchy becomes its clone, while one pointing
  // outside keeps the original target. A null written by Write has no "instance" key and comes
  // back as null.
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

// Call this after Reflect, since it compares the entry's keys with the names gathered in f.seen().
// An unknown key is only logged and the build goes on.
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
  // The work is done in three passes: objects and components are created, then parents, pose and
  // flags are set, then component fields are read. An entry can therefore refer to one that comes
  // later in the list. If any pass throws, all objects built so far are destroyed.
  if (!objects.is_array()) throw ContentError(file + ": \"objects\" must be a list");
  FileResolver resolver(*this);
  resolver.ids.reserve(objects.size());
  std::vector<GameObject*> built;
  // These pointers lead into the caller's JSON, which must stay unchanged until the last pass is
  // over.
  std::vector<std::pair<const Json*, GameObject*>> entries;
  // Components created for each component entry, in order.
  std::vector<std::vector<Component*>> comps;
  try {
    for (const auto& entry : objects) {
      if (!entry.is_object()) throw ContentError(Describe(entry) + ": must be an object");
      auto idIt = entry.find("id");
      if (idIt == entry.end()) throw ContentError(Describe(entry) + ": needs an integer \"id\"");
      long long id = 0;
      try {
        id = ReadId(*idIt, "\"id\"");
      } catch (const ContentError& e) {
        throw ContentError(Describe(entry) + ": " + e.what());
      }
      if (resolver.ids.count(id)) throw ContentError(Describe(entry) + ": duplicate id");
      std::string name = "GameObject";
      if (auto n = entry.find("name"); n != entry.end()) {
        if (!n->is_string()) throw ContentError(Describe(entry) + ": \"name\" must be a string");
        name = n->get<std::string>();
      }
      GameObject* go = nullptr;
      // An entry with a prefab starts as a clone of it. LoadPrefab may build another file first,
      // and so call this method again.
      if (auto p = entry.find("prefab"); p != entry.end()) {
        if (!p->is_string()) throw ContentError(Describe(entry) + ": \"prefab\" must be a path");
        GameObject* prefab = LoadPrefab(p->get<std::string>());
        if (!prefab)
          throw ContentError(Describe(entry) + ": prefab \"" + p->get<std::string>() +
                             "\" not found or malformed");
        go = Instantiate(prefab, nullptr, false, nullptr, nullptr, target);
        if (!go) throw ContentError(Describe(entry) + ": prefab could not be cloned");
        // Instantiate has added "(Clone)" to the name, so it is replaced by the entry's name, or
        // by the prefab's where the name is still the default.
        go->setName(name == "GameObject" ? prefab->name() : name);
        go->transform()->setName(go->name());
      } else {
        go = GameObject::Create(name, target);
      }
      // The object is recorded before its components are looked at, so the cleanup below finds it
      // if one of them is refused.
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
          // With a prefab, a component entry changes the existing component of that type, and a
          // new one is attached only if there is none.
          if (entry.contains("prefab")) c = go->GetComponent(type);  // overrides of the prefab's component
          if (!c) {
            // Transform values stand in the entry's own keys and are read in the second pass, so a
            // Transform is not created from the registry.
            if (type == "Transform")
              throw ContentError(Describe(entry) +
                                 ": the transform is given by position, rotation and scale");
            auto fresh = registry_.Create(type);
            if (!fresh) throw ContentError(Describe(entry) + ": unknown component type \"" + type + "\"");
            c = go->Attach(std::move(fresh));
          }
          // One element is added for each component entry, reused or new, so comps[i][k] in the
          // last pass matches the k-th entry in the JSON.
          made.push_back(c);
        }
      }
      comps.push_back(std::move(made));
    }
    // Hierarchy, pose and flags.
    for (auto& [entry, go] : entries) {
      try {
        // A missing or null parent leaves the object at the top level.
        if (auto p = entry->find("parent"); p != entry->end() && !p->is_null()) {
          auto it = resolver.ids.find(ReadId(*p, "\"parent\""));
          if (it == resolver.ids.end()) throw ContentError("dangling parent " + ShortText(*p));
          // This must be checked before the link is made. If A names B as parent and B names A, A
          // is put under B first; then B's turn finds that A is already its child and stops.
          if (it->second->transform()->IsChildOf(go->transform())) throw ContentError("parent cycle");
          go->transform()->SetParent(it->second->transform(), false);
        }
        // The pose is read from the entry itself, and after parenting, so the change of parent
        // cannot alter the values just read.
        Fields pose = Fields::Reader(*entry, &resolver);
        go->transform()->Reflect(pose);
        if (auto a = entry->find("active"); a != entry->end()) {
          if (!a->is_boolean()) throw ContentError("\"active\" must be true or false");
          go->activeSelf_ = a->get<bool>();
          go->RefreshActivity();
        }
        if (auto t = entry->find("tag"); t != entry->end()) {
          if (!t->is_string()) throw ContentError("\"tag\" must be a string");
          go->setTag(t->get<std::string>());
        }
        if (auto l = entry->find("layer"); l != entry->end()) {
          // The range is tested as long long before narrowing to int, so 4294967296 is refused
          // instead of possibly becoming layer 0.
          if (!l->is_number_integer() || l->get<long long>() < 0 || l->get<long long>() > 31)
            throw ContentError("\"layer\" must be 0..31");
          go->setLayer(l->get<int>());
        }
      } catch (const ContentError& e) {
        throw ContentError(Describe(*entry) + ": " + e.what());
      } catch (const Json::exception& e) {
        // JSON library errors are turned into ContentError too, because LoadPrefab reports that
        // type and returns null, but passes other exceptions on.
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
          // All ids are registered by now, so a field may refer to any object or component of the
          // file.
          Fields f = Fields::Reader(ce, &resolver);
          c->Reflect(f);
          // "type" was used up in the first pass and is not a field, so it is exempted.
          WarnUnknownFields(ce, f, {"type"}, where);
        } catch (const ContentError& e) {
          throw ContentError(Describe(entry) + ", component " + c->typeName() + ": " + e.what());
        } catch (const Json::exception& e) {
          throw ContentError(Describe(entry) + ", component " + c->typeName() + ": " + e.what());
        }
      }
    }
  } catch (...) {
    // The top-level objects are found before any is destroyed: destroying one frees its children, which
    // follow it in the list.
    std::vector<GameObject*> roots;
    // Only live objects without a parent are collected; the children go with them.
    for (GameObject* go : built)
      if (go->slot()->object && !go->transform()->parent()) roots.push_back(go);
    DestroyHierarchies(roots, false);
    throw;
  }
  // The order is that of the entries, and LoadPrefab relies on it to take the first as root.
  return built;
}

// ---------------------------------------------------------------------------------------------------------------
// Prefabs and assets

GameObject* Engine::LoadPrefab(const std::string& path) {
  // A cached prefab counts only while its object is alive; otherwise the file is built again.
  // Failures are not cached, so a later call tries anew.
  if (auto it = prefabs_.find(path); it != prefabs_.end() && it->second->slot()->object) return it->second;
  auto file = LocateJsonAsset(path, "prefab");
  if (!file) return nullptr;
  PrefabBuilds& builds = PrefabsBeingBuilt();
  std::vector<std::string>& building = builds.files;
  // Located files are compared, not the paths asked for. If a holds b and b holds a, the list is
  // a, b when a is asked for again, and the message reads "a -> b -> a".
  if (auto at = std::find(building.begin(), building.end(), *file); at != building.end()) {
    std::string cycle;
    for (auto it = at; it != building.end(); ++it) cycle += *it + " -> ";
    builds.cycleFound = true;
    throw ContentError("prefab cycle: " + cycle + *file);
  }
  std::string error;
  auto text = ReadContentFile(*file, &error);
  if (!text) {
    Debug::LogError("{}", error);
    return nullptr;
  }
  // With exceptions switched off, a syntax error gives a discarded value, which is tested next.
  auto doc = std::optional<Json>(Json::parse(*text, nullptr, false));
  if (doc->is_discarded() || !doc->is_object()) {
    Debug::LogError("{}: malformed prefab", *file);
    return nullptr;
  }
  // The depth and the file list are raised together, and every way out below must lower both, or
  // later loads would see a build that has ended.
  ++buildDepth_;
  building.push_back(*file);
  std::vector<GameObject*> built;
  try {
    auto objs = doc->find("objects");
    if (objs == doc->end()) throw ContentError("missing \"objects\"");
    built = BuildObjects(*objs, assets_.get(), *file);
    if (built.empty()) throw ContentError("a prefab needs at least one object");
  } catch (const ContentError& e) {
    --buildDepth_;
    building.pop_back();
    // A cycle is reported once, by the prefab that the outermost build asked for.
    if (builds.cycleFound && !building.empty()) throw;
    // An ordinary error ends here as null, and an enclosing BuildObjects then reports its own
    // entry. The flag is cleared so that the next load does not take its error for a cycle.
    builds.cycleFound = false;
    Debug::LogError("{}: {}", *file, e.what());
    return nullptr;
  } catch (...) {
    --buildDepth_;
    building.pop_back();
    if (building.empty()) builds.cycleFound = false;
    throw;
  }
  --buildDepth_;
  building.pop_back();
  GameObject* root = built.front();
  // Objects outside the root's hierarchy are not part of the prefab; they are all found before any is
  // destroyed, which frees its children.
  std::vector<GameObject*> outside;
  for (GameObject* go : built)
    if (go != root && !go->transform()->parent()) outside.push_back(go);
  DestroyHierarchies(outside, false);
  // The prefab is cached only after a complete build, under the path as it was asked for.
  prefabs_[path] = root;
  return root;
}

// A registered loader comes first, even for GameObject, and LoadPrefab is the fallback for that
// type. An unknown type throws, which keeps it apart from an asset that is not found.
Object* Engine::LoadAsset(const std::string& typeName, const std::string& path) {
  if (auto it = assetLoaders_.find(typeName); it != assetLoaders_.end()) return it->second(path);
  if (typeName == GameObject::kTypeName) return LoadPrefab(path);
  throw ContentError(std::string("no loader for assets of type ") + typeName);
}

// ---------------------------------------------------------------------------------------------------------------
// Cloning

GameObject* Engine::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation, Scene* target) {
  // All clones are created and mapped first, then linked and given components, and their fields
  // are copied last, when each reference can be mapped. A null or destroyed original is logged and
  // gives null.
  if (!original || !original->slot()->object) {
    Debug::LogError("Instantiate: the object to clone is null");
    return nullptr;
  }
  // Without a target the clone joins its parent's scene, or the active scene if it has no parent.
  if (!target) target = parent ? parent->gameObject()->scene() : activeScene_;
  std::vector<GameObject*> all;
  // The code below needs the original at index 0, since clones.front() is treated as the root.
  CollectHierarchy(original, all);
  CloneResolver resolver(*this);
  std::vector<GameObject*> clones;
  ++buildDepth_;
  for (GameObject* src : all) {
    GameObject* c = GameObject::Create(
        src == original && !original->isAsset() ? src->name() + "(Clone)" : src->name(), target);
    c->activeSelf_ = src->activeSelf_;
    c->RefreshActivity();
    c->tag_ = src->tag_;
    c->layer_ = src->layer_;
    resolver.clones[src] = c;
    // Transforms are mapped as well, both for fields that refer to them and for finding each
    // child's new parent below.
    resolver.clones[src->transform()] = c->transform();
    clones.push_back(c);
  }
  if (original->isAsset()) clones.front()->setName(original->name() + "(Clone)");
  clones.front()->transform()->setName(clones.front()->name());
  std::vector<std::pair<Component*, Component*>> pairs;
  for (size_t i = 0; i < all.size(); ++i) {
    GameObject* src = all[i];
    GameObject* dst = clones[i];
    // The root is skipped because its parent lies outside the hierarchy; it is placed after the
    // loop.
    if (i > 0) {
      auto* p = static_cast<Transform*>(resolver.clones[src->transform()->parent()]);
      dst->transform()->AttachTo(p);
    }
    dst->transform()->localPosition_ = src->transform()->localPosition_;
    dst->transform()->localRotation_ = src->transform()->localRotation_;
    dst->transform()->localScale_ = src->transform()->localScale_;
    dst->components_.reserve(src->components().size());
    for (const auto& comp : src->components()) {
      // Each clone already has its own transform, whose pose was copied above.
      if (dynamic_cast<Transform*>(comp.get())) continue;
      auto fresh = registry_.Create(comp->typeName());
      if (!fresh) {
        // The component gets no entry in the map, so clones' references to it still lead to the
        // original.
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
    // With worldPositionStays the world position and rotation are set again after parenting. For
    // an original at x = 5 and an unrotated, unscaled parent at x = 2, the local x becomes 3.
    // Otherwise the copied local values apply under the new parent.
    if (worldPositionStays) {
      rt->SetParent(parent, false);
      rt->setPosition(original->transform()->position());
      rt->setRotation(original->transform()->rotation());
    } else {
      rt->SetParent(parent, false);
    }
  } else {
    // A root without a parent takes the original's world pose as its local one, so the clone of a
    // nested object appears in the same place.
    rt->localPosition_ = original->transform()->position();
    rt->localRotation_ = original->transform()->rotation();
  }
  // A given position or rotation is applied after parenting and overrides what was chosen above.
  if (position) rt->setPosition(*position);
  if (rotation) rt->setRotation(*rotation);
  for (auto& [src, dst] : pairs) {
    // Fields travel through JSON: the source's Reflect writes them and the clone's Reflect reads
    // them, with the resolver swapping references. An error is logged for that component alone and
    // the others are still copied.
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
  // This call's own depth has been taken back, so a clone made during an enclosing build is not
  // woken here.
  if (!building() && root->activeInHierarchy()) Wake({root});
  return root;
}

}  // namespace trackway
