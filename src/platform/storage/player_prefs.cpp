/*
 * Keeps typed preference values in a map and carries them to and from one JSON file, where each
 * entry stores a type tag "t" beside its value "v". The static calls at the end work on the
 * current engine's store: setters and deletions change the map and raise the dirty flag, and
 * nothing reaches the disk until Save. Load replaces the whole map, so changes not yet saved are
 * lost when it runs.
 */
#include "platform/storage/player_prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/storage/file_system.h"

namespace trackway {

using Json = nlohmann::json;

namespace {
constexpr int kFormatVersion = 1;

// Serialising is the test: dump() throws on a string that is not valid UTF-8, and the exception
// becomes false.
bool ValidUtf8(const std::string& s) {
  try {
    (void)Json(s).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// A number beyond the type of its entry is damage like any other: read as it stands it would wrap or become
// an infinity, which the next save could not write back.
bool FitsInt(const Json& v) {
  // Unsigned values are checked first because is_number_integer() is true for them too, and
  // reading a huge one as int64_t would wrap: 18446744073709551615 would become -1 and pass the
  // range below.
  if (v.is_number_unsigned())
    return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  const int64_t n = v.get<int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

bool FitsFloat(const Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // A finite double can still be too large for a float: 1e300 is refused here, while a whole
  // number such as 2 is accepted.
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}
}  // namespace

PlayerPrefsStore::PlayerPrefsStore(std::string file) : file_(std::move(file)) {}

void PlayerPrefsStore::Load() {
  entries.clear();
  dirty = false;
  // A file that does not exist yet is no damage: the store stays empty without a warning.
  if (file_.empty() || !FileSystem::FileExists(file_)) return;
  auto text = FileSystem::ReadAllText(file_);
  // Entries gather here and replace the member only once every one has passed, so a single bad
  // entry leaves the store empty rather than half filled.
  std::map<std::string, Value> loaded;
  bool ok = text.has_value();
  if (ok) {
    // With exceptions off, malformed text gives a discarded value, which fails the is_object()
    // test.
    Json doc = Json::parse(*text, nullptr, false);
    ok = doc.is_object() && doc.contains("entries") && doc["entries"].is_object();
    if (ok) {
      for (const auto& [key, e] : doc["entries"].items()) {
        if (!e.is_object() || !e.contains("t") || !e.contains("v")) {
          ok = false;
          break;
        }
        const std::string t = e["t"].is_string() ? e["t"].get<std::string>() : "";
        const Json& v = e["v"];
        if (t == "int" && FitsInt(v))
          loaded[key] = static_cast<int>(v.get<int64_t>());
        else if (t == "float" && FitsFloat(v))
          loaded[key] = static_cast<float>(v.get<double>());
        else if (t == "string" && v.is_string())
          loaded[key] = v.get<std::string>();
        else if (t == "bytes" && v.is_array()) {
          std::string s;
          for (const auto& b : v) {
            if (!b.is_number_unsigned() || b.get<unsigned>() > 255) {
              ok = false;
              break;
            }
            s.push_back(static_cast<char>(b.get<unsigned>()));
          }
          loaded[key] = s;
        } else {
          ok = false;
        }
        if (!ok) break;
      }
    }
  }
  if (!ok) {
    std::string aside;
    try {
      // Moving the damaged file away keeps the next Save from replacing it. If the move fails, the
      // error text takes the new path's place in the warning.
      aside = FileSystem::KeepAside(file_);
    } catch (const IOError& e) {
      aside = e.what();
    }
    Debug::LogWarning(
        "Player preferences in {} are damaged; starting with empty preferences (damaged file kept as {})",
        file_, aside);
    return;
  }
  entries = std::move(loaded);
}

bool PlayerPrefsStore::Save() {
  if (file_.empty()) return false;
  Json doc;
  doc["version"] = kFormatVersion;
  Json& out = doc["entries"] = Json::object();
  for (const auto& [key, value] : entries) {
    // Such a key would make the dump below throw a JSON exception, which the IOError handler does
    // not catch. Only this entry is skipped, and it stays in memory.
    if (!ValidUtf8(key)) {
      Debug::LogError("Player preference key is not valid UTF-8 and is not saved");
      continue;
    }
    Json e;
    if (auto* i = std::get_if<int>(&value))
      e = {{"t", "int"}, {"v", *i}};
    else if (auto* f = std::get_if<float>(&value))
      e = {{"t", "float"}, {"v", *f}};
    else {
      const auto& s = std::get<std::string>(value);
      if (ValidUtf8(s)) {
        e = {{"t", "string"}, {"v", s}};
      } else {
        Json bytes = Json::array();
        // Text that JSON cannot hold goes out as numbers: the bytes FF 41 become [255, 65]. Going
        // through unsigned char matters, since a negative number would be refused by Load.
        for (unsigned char c : s) bytes.push_back(static_cast<unsigned>(c));
        e = {{"t", "bytes"}, {"v", bytes}};
      }
    }
    out[key] = std::move(e);
  }
  try {
    FileSystem::WriteAllTextAtomic(file_, doc.dump(1));
  } catch (const IOError& e) {
    Debug::LogError("Player preferences could not be saved: {}", e.what());
    return false;
  }
  // Cleared only after the write succeeded, so a failed save leaves the flag as it was.
  dirty = false;
  return true;
}

namespace {
PlayerPrefsStore& P() { return Engine::Current().prefs(); }

// Setting a key to the value it holds changes nothing, so nothing is written for it at the next save.
template <class T>
void Set(const std::string& key, const T& value) {
  auto& entries = P().entries;
  auto it = entries.find(key);
  if (it != entries.end()) {
    // The type counts as well: a key holding int 3 that is set to float 3 is replaced and then
    // reads as a float.
    if (const T* old = std::get_if<T>(&it->second); old && *old == value) return;
    it->second = value;
  } else {
    entries.emplace(key, value);
  }
  P().dirty = true;
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto it = P().entries.find(key);
  if (it == P().entries.end()) return defaultValue;
  // A value of another type is not converted: a key holding a float reads as the default here,
  // although HasKey answers true.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  auto it = P().entries.find(key);
  if (it == P().entries.end()) return defaultValue;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return defaultValue;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto it = P().entries.find(key);
  if (it == P().entries.end()) return defaultValue;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return defaultValue;
}
bool PlayerPrefs::HasKey(const std::string& key) { return P().entries.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
  // Deleting a missing key leaves the dirty flag alone.
  if (P().entries.erase(key)) P().dirty = true;
}
void PlayerPrefs::DeleteAll() {
  P().entries.clear();
  P().dirty = true;
}
bool PlayerPrefs::Save() { return P().Save(); }

}  // namespace trackway
