#pragma once
// The localisation kit's language manager: the languages the game ships, the current one with its text
// table and its localised assets, and an event raised when the language changes. Its files live under
// content/resources/l10n/:
//   languages.json      {"default": "en", "languages": [{"code": "en", "name": "English"}, ...]}
//   CODE/strings.json   {"key": "text", ...}
//   CODE/assets.json    {"asset key": "resource path", ...}
// The instance is made on first use (an object of its own, kept across scene loads), unless the player is
// quitting; the current language starts as the device language mapped to a shipped one.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/storage/resources.h"

namespace trackway {

struct LanguageInfo {
  std::string code;
  std::string name;
};

class LanguageManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(LanguageManager, MonoBehaviour)

 public:
  static constexpr const char* kFolder = "l10n";
  static constexpr const char* kLanguagesFile = "l10n/languages";
  static constexpr const char* kStringsFile = "strings";
  static constexpr const char* kAssetsFile = "assets";

  // The instance, made on first use; null only while the player is quitting.
  static LanguageManager* Instance();
  static bool HasInstance() { return instance_.get() != nullptr; }

  // The current language's text of a key; none (with an error naming the key and language) when it has none.
  std::optional<std::string> GetTextValue(const std::string& key) const;
  // The resource path of a localised asset key in the current language; empty (with an error) when unknown.
  std::string GetAssetPath(const std::string& assetKey) const;
  // The asset of a key in the current language, loaded through Resources; null when unknown or missing.
  template <class T>
  T* GetAsset(const std::string& assetKey) const {
    std::string path = GetAssetPath(assetKey);
    return path.empty() ? nullptr : Resources::Load<T>(path);
  }

  const std::vector<LanguageInfo>& GetSupportedLanguages() const { return languages_; }
  // The current language (code and name); empty when no language is shipped.
  const LanguageInfo& CurrentLanguage() const { return current_; }
  bool IsSupported(const std::string& code) const;
  // Switches to a shipped language and raises the change event; false (nothing changes) for an unknown one.
  // Switching to the current language reloads its tables and raises the event too.
  bool ChangeLanguage(const std::string& code);
  // The device language mapped to a shipped one: the same tag, else the same primary language ("de-AT" to
  // "de"), else the default language.
  std::string GetSupportedSystemLanguageCode() const;
  // The text in capitals by the current language's rules.
  std::string ToUpper(const std::string& text) const;

  // Raised after every language change.
  Event<>& OnChangeLanguage() { return onChangeLanguage_; }

  void Awake() override;

 private:
  void LoadLanguages();
  void LoadTables(const std::string& code);

  inline static Ref<LanguageManager> instance_;
  std::vector<LanguageInfo> languages_;
  std::string defaultCode_;
  LanguageInfo current_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::string> assets_;
  Event<> onChangeLanguage_;
};

}  // namespace trackway
