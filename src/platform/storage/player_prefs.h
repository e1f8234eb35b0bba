#pragma once
// Player preferences: small typed values under string keys, kept in one file in the data folder
// ("playerprefs.json"), written atomically. A missing key reads as the caller's default.
#include <map>
#include <string>
#include <variant>

namespace trackway {

class PlayerPrefsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  explicit PlayerPrefsStore(std::string file = {});
  // Reads the file; a corrupt file is kept aside, a warning logged and the store starts empty.
  void Load();
  // Writes the file when anything changed since the last write. Returns false (and logs) on failure.
  bool Save();
  const std::string& file() const { return file_; }
  void setFile(std::string file) { file_ = std::move(file); }

  std::map<std::string, Value> entries;
  bool dirty = false;

 private:
  std::string file_;
};

class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Persists now. Returns false when the file could not be written (the values stay in memory).
  static bool Save();
};

}  // namespace trackway
