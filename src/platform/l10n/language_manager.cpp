/*
 * Picks a language from those listed in a JSON file and answers text and asset lookups from that
 * language's two tables. Instance() creates the manager on demand; Awake then loads the list,
 * picks a code for the device and loads its tables, in that order. ChangeLanguage replaces the
 * tables later and notifies listeners. A missing or malformed file is logged and leaves an empty
 * result.
 */
#include "platform/l10n/language_manager.h"

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/l10n/text_case.h"

namespace trackway {

namespace {

// A JSON object read from a resource; none (with an error) when missing or malformed.
std::optional<Json> ReadObject(const std::string& path) {
  auto text = Resources::LoadText(path);
  if (!text) {
    Debug::LogError("localisation: {} is missing", path);
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value for the
  // check below.
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError("localisation: {} is not a JSON object", path);
    return std::nullopt;
  }
  return doc;
}

// A table of strings to strings; entries of another kind are skipped with a warning.
std::map<std::string, std::string> ReadTable(const std::string& path) {
  std::map<std::string, std::string> out;
  auto doc = ReadObject(path);
  // An unreadable file gives an empty table, so later lookups in it miss and log an error.
  if (!doc) return out;
  for (const auto& [key, value] : doc->items()) {
    if (value.is_string())
      out[key] = value.get<std::string>();
    else
      Debug::LogWarning("localisation: {} entry \"{}\" is not a text", path, key);
  }
  return out;
}

// The primary language of a tag: "de" of "de-AT" or "de_AT".
std::string PrimaryLanguage(const std::string& tag) { return tag.substr(0, tag.find_first_of("-_")); }

}  // namespace

LanguageManager* LanguageManager::Instance() {
  if (LanguageManager* m = instance_.get()) return m;
  // Null without an engine or once quitting has been requested, so a late call does not create a
  // new object during shutdown. Callers must handle null.
  if (!Engine::CurrentOrNull() || Application::quitRequested()) return nullptr;
  GameObject* go = GameObject::Create("LanguageManager");
  Object::DontDestroyOnLoad(go);
  // Awake makes it the instance.
  return go->AddComponent<LanguageManager>();
}

void LanguageManager::Awake() {
  // Returns before loading anything, so the first manager and its tables stay in use.
  if (instance_ && instance_.get() != this) {
    Debug::LogWarning("a second language manager removes itself");
    Object::Destroy(this);
    return;
  }
  instance_ = this;
  LoadLanguages();
  std::string code = GetSupportedSystemLanguageCode();
  // The code is empty only when no language was listed, since otherwise there is a default to fall
  // back on.
  if (!code.empty()) LoadTables(code);
}

void LanguageManager::LoadLanguages() {
  languages_.clear();
  defaultCode_.clear();
  auto doc = ReadObject(kLanguagesFile);
  if (!doc) return;
  auto list = doc->find("languages");
  if (list != doc->end() && list->is_array()) {
    for (const Json& entry : *list) {
      // For an entry that is not an object, end() merely stands in; the test below rejects such an
      // entry before either iterator is read.
      auto code = entry.is_object() ? entry.find("code") : entry.end();
      auto name = entry.is_object() ? entry.find("name") : entry.end();
      // The code later becomes a folder name in LoadTables, so it must be non-empty and pass
      // ValidName.
      if (!entry.is_object() || code == entry.end() || !code->is_string() ||
          code->get<std::string>().empty() || !Engine::ValidName(code->get<std::string>())) {
        Debug::LogWarning("localisation: a language entry without a usable code is skipped: {}",
                          entry.dump());
        continue;
      }
      languages_.push_back({code->get<std::string>(), name != entry.end() && name->is_string()
                                                          ? name->get<std::string>()
                                                          : std::string()});
    }
  }
  // The named default counts only if it is in the list just read; otherwise the first listed
  // language takes its place.
  if (auto d = doc->find("default"); d != doc->end() && d->is_string() && IsSupported(d->get<std::string>()))
    defaultCode_ = d->get<std::string>();
  else if (!languages_.empty())
    defaultCode_ = languages_.front().code;
}

bool LanguageManager::IsSupported(const std::string& code) const {
  for (const LanguageInfo& l : languages_)
    if (l.code == code) return true;
  return false;
}

std::string LanguageManager::GetSupportedSystemLanguageCode() const {
  const std::string device = Application::systemLanguage();
  // An exact match wins, then the first listed language with the same primary part, then the
  // default. A device set to "de-AT" with "en" and "de" listed gets "de".
  if (IsSupported(device)) return device;
  const std::string primary = PrimaryLanguage(device);
  for (const LanguageInfo& l : languages_)
    if (PrimaryLanguage(l.code) == primary) return l.code;
  return defaultCode_;
}

void LanguageManager::LoadTables(const std::string& code) {
  // An unlisted code would leave current_ as it was while the tables change, so callers pass only
  // listed codes.
  for (const LanguageInfo& l : languages_)
    if (l.code == code) current_ = l;
  const std::string folder = std::string(kFolder) + "/" + code + "/";
  // Both tables are replaced whole, and a key missing here is not filled in from the default
  // language.
  texts_ = ReadTable(folder + kStringsFile);
  assets_ = ReadTable(folder + kAssetsFile);
}

bool LanguageManager::ChangeLanguage(const std::string& code) {
  if (!IsSupported(code)) {
    Debug::LogError("localisation: language \"{}\" is not shipped", code);
    return false;
  }
  // The tables are loaded before the event fires, so listeners that look up texts again get the
  // new language.
  LoadTables(code);
  onChangeLanguage_.Invoke();
  return true;
}

// A missing key gives nullopt, which a caller can tell from a text that is present but empty.
std::optional<std::string> LanguageManager::GetTextValue(const std::string& key) const {
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  Debug::LogError("localisation: no text for key \"{}\" in language \"{}\"", key, current_.code);
  return std::nullopt;
}

// Here a missing key gives an empty path instead, after logging the error.
std::string LanguageManager::GetAssetPath(const std::string& assetKey) const {
  auto it = assets_.find(assetKey);
  if (it != assets_.end()) return it->second;
  Debug::LogError("localisation: no asset \"{}\" in language \"{}\"", assetKey, current_.code);
  return {};
}

std::string LanguageManager::ToUpper(const std::string& text) const { return UpperCase(text, current_.code); }

}  // namespace trackway
