#pragma once
// Read-only shipped resources under content/resources/. Paths are relative, '/'-separated and without the
// file's extension, as the game names them ("records/avatar1"); a path that leaves the folder is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace trackway {

class GameObject;

// A shipped text or binary file.
class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    setName(std::move(name));
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<uint8_t> bytes_;
};

class Resources {
 public:
  // The file for a resource path: the exact name, or the name with one of the known extensions
  // (.bytes, .txt, .json, .prefab.json). nullopt when absent or outside the resources folder.
  static std::optional<std::string> Locate(const std::string& path);
  static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
  static std::optional<std::string> LoadText(const std::string& path);
  static bool Exists(const std::string& path);
  // A prefab ("name.prefab.json"): the asset's root object, not in any scene; instantiate it to use it.
  // Null (with an error logged) when missing or malformed.
  static GameObject* LoadPrefab(const std::string& path);
  static TextAsset* LoadTextAsset(const std::string& path);

  template <class T>
  static T* Load(const std::string& path);
};

template <>
inline GameObject* Resources::Load<GameObject>(const std::string& path) {
  return LoadPrefab(path);
}
template <>
inline TextAsset* Resources::Load<TextAsset>(const std::string& path) {
  return LoadTextAsset(path);
}

}  // namespace trackway
