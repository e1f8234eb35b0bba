#pragma once
// Loading of assets described by JSON resources (materials, meshes, clips, controllers, mixers ...):
// content/resources/PATH.<kind>.json (or PATH as given) is read once per engine and kept by it; the asset is
// named after the file. Null when there is no such resource; ContentError naming the file when it is
// malformed.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/storage/file_system.h"
#include "platform/storage/resources.h"

namespace trackway {

// T has a default constructor and ReadJson(const Json&) that throws ContentError.
template <class T>
T* LoadJsonAsset(Engine& engine, std::map<std::string, Ref<T>>& cache, const std::string& path,
                 const char* kind) {
  if (auto it = cache.find(path); it != cache.end()) {
    if (it->second) return it->second.get();
    cache.erase(it);
  }
  const std::string suffix = std::string(".") + kind + ".json";
  auto file = Resources::Locate(path.ends_with(suffix) ? path : path + suffix);
  if (!file) file = Resources::Locate(path);
  if (!file) return nullptr;
  auto text = FileSystem::ReadAllText(*file);
  Json doc = text ? Json::parse(*text, nullptr, false) : Json();
  if (!text || doc.is_discarded()) throw ContentError(*file + ": malformed JSON");
  auto asset = std::make_unique<T>();
  std::string name = std::filesystem::path(path).filename().string();
  asset->setName(name.substr(0, name.find('.')));
  try {
    asset->ReadJson(doc);
  } catch (const ContentError& e) {
    throw ContentError(*file + ": " + e.what());
  }
  T* raw = engine.KeepAsset(std::move(asset));
  cache[path] = raw;
  return raw;
}

}  // namespace trackway
