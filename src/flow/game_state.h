#pragma once
// The game-state singleton. Its static save operations keep every value that outlives a run; they pass the
// key unchanged to the save storage as its identifier (file and tag), with the storage's default settings.
#include <string>

#include "platform/core/mono_behaviour.h"
#include "storage/save_kit.h"

namespace trackway {

class GameState : public MonoBehaviour {
  TRACKWAY_COMPONENT(GameState, MonoBehaviour)

 public:
  // Whether a value is stored under the key (an absent file or tag answers false).
  static bool SaveExists(const std::string& key) { return SaveKit::Exists(key); }
  // Removes the value under the key (only that key).
  static void SaveDelete(const std::string& key) { SaveKit::Delete(key); }
  // Stores the value under the key; the other keys of the same file stay. Used with bool, int, float,
  // std::string and the game's record types.
  template <class T>
  static void Save(const T& value, const std::string& key) {
    SaveKit::Save<T>(value, key);
  }
  // The value under the key; callers ask SaveExists first and keep their default when it is false.
  template <class T>
  static T Load(const std::string& key) {
    return SaveKit::Load<T>(key);
  }
};

}  // namespace trackway
