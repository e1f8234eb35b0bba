#pragma once
// JSON assets under content/resources/: the one loader that locates a resource's JSON file, parses it, names
// the asset after the file and keeps it once per engine. The render, animation and audio areas load their
// assets (materials, meshes, cube maps, controllers, clips, mixers) through JsonAssetCache; the scene loader
// reads prefab and scene files through ReadJsonFile.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace trackway {

// The file of a JSON resource of the given kind: PATH.<kind>.json (PATH may already end so), else PATH
// itself with the resources' usual extensions. nullopt when absent or outside the resources folder.
std::optional<std::string> LocateJsonAsset(const std::string& path, std::string_view kind);
// The parsed document of a file; nullopt when it cannot be read or is not well-formed JSON.
std::optional<Json> ReadJsonFile(const std::string& file);
// The name of an asset at a resource path: the file name up to its first '.'.
std::string JsonAssetName(const std::string& path);

// Assets of type T (which has a default constructor and ReadJson(const Json&) that throws ContentError) by
// resource path, each read once and kept by the engine for its lifetime.
template <class T>
class JsonAssetCache {
 public:
  explicit JsonAssetCache(std::string kind) : kind_(std::move(kind)) {}

  // The asset at path; null when no file is there; ContentError naming the file when it is malformed.
  T* Load(Engine& engine, const std::string& path) {
    if (auto it = assets_.find(path); it != assets_.end()) {
      if (it->second) return it->second.get();
      assets_.erase(it);
    }
    auto file = LocateJsonAsset(path, kind_);
    if (!file) return nullptr;
    auto doc = ReadJsonFile(*file);
    if (!doc) throw ContentError(*file + ": malformed JSON");
    auto asset = std::make_unique<T>();
    asset->setName(JsonAssetName(path));
    try {
      asset->ReadJson(*doc);
    } catch (const ContentError& e) {
      throw ContentError(*file + ": " + e.what());
    }
    T* raw = engine.KeepAsset(std::move(asset));
    assets_[path] = raw;
    return raw;
  }

 private:
  std::string kind_;
  std::map<std::string, Ref<T>> assets_;
};

// Runs an asset load for Resources::Load: a ContentError is logged and answers null.
template <class F>
auto LoadLoggingContentErrors(F&& load) -> decltype(load()) {
  try {
    return load();
  } catch (const ContentError& e) {
    Debug::LogError("{}", e.what());
    return nullptr;
  }
}

}  // namespace trackway
