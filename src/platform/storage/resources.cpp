/*
 * Turns resource paths into files under the content folder of the current engine and reads them as
 * bytes, text or assets. The loaders for bytes, text and text assets all go through Locate, so
 * they share its path check and search order.
 */
#include "platform/storage/resources.h"

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/storage/file_system.h"

namespace trackway {

std::optional<std::string> Resources::Locate(const std::string& path) {
  Engine* e = Engine::CurrentOrNull();
  if (!e || !Engine::ValidName(path)) return std::nullopt;
  std::string base = e->contentDir() + "/resources/" + path;
  // The exact name wins, then the first extension that exists: with both a.txt and a.json present,
  // "a" gives a.txt.
  for (const char* ext : {"", ".bytes", ".txt", ".json", ".prefab.json"}) {
    std::string candidate = base + ext;
    if (FileSystem::FileExists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  return FileSystem::ReadAllBytes(*file);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  return FileSystem::ReadAllText(*file);
}

bool Resources::Exists(const std::string& path) { return Locate(path).has_value(); }

GameObject* Resources::LoadPrefab(const std::string& path) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->LoadPrefab(path) : nullptr;
}

TextAsset* Resources::LoadTextAsset(const std::string& path) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  // Found by the path as the caller wrote it, so "a" and "a.txt" make two assets even from one
  // file. A failed load is not remembered, and the next call looks again.
  if (auto it = e->textAssets_.find(path); it != e->textAssets_.end())
    return static_cast<TextAsset*>(it->second);
  auto bytes = LoadBytes(path);
  if (!bytes) return nullptr;
  std::string name = std::filesystem::path(path).filename().string();
  TextAsset* asset = e->KeepAsset(std::make_unique<TextAsset>(name, std::move(*bytes)));
  e->textAssets_[path] = asset;
  return asset;
}

}  // namespace trackway
