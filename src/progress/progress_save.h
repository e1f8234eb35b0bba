#pragma once
// The save facade of the game's records: every value that outlives a run (statistics, level records,
// achievement flags, goals, the cloud sync's own keys) is stored and read here. The key passes unchanged to
// the save storage as its identifier (file and tag), with the storage's default settings. The game state's
// save operations forward to it.
#include <string>

#include "storage/save_kit.h"

namespace trackway {

class ProgressSave {
 public:
  // Whether a value is stored under the key (an absent file or tag answers false).
  static bool Exists(const std::string& key) { return SaveKit::Exists(key); }
  // Removes the value under the key (only that key).
  static void Delete(const std::string& key) { SaveKit::Delete(key); }
  // Moves the damaged file (or entry) under the key aside, where it is kept for inspection, so that later
  // reads and writes start afresh; answers where it went (empty when nothing was there).
  static std::string KeepDamaged(const std::string& key) { return SaveKit::KeepDamaged(key); }
  // Stores the value under the key; the other keys of the same file stay. Used with bool, int, float,
  // std::string and the game's record types.
  template <class T>
  static void Save(const T& value, const std::string& key) {
    SaveKit::Save<T>(value, key);
  }
  // The value under the key; callers ask Exists first and keep their default when it is false.
  template <class T>
  static T Load(const std::string& key) {
    return SaveKit::Load<T>(key);
  }
};

}  // namespace trackway
