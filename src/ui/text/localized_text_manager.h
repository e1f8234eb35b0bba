#pragma once
// The singleton through which the game writes localised texts: the text of a key, upper-cased by the current
// language's rules, goes into a UI text or a 3-D text together with the current language's font. Fonts are
// loaded once per resource path and kept.
#include <map>
#include <string>

#include "platform/core/mono_behaviour.h"
#include "platform/ui/font.h"

namespace trackway {

class LanguageManager;
class Text;
class TextMesh;

class LocalizedTextManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(LocalizedTextManager, MonoBehaviour)

 public:
  static LocalizedTextManager* Instance() { return instance_.get(); }
  // The current language's text of a key as it stands (not upper-cased); empty when the language has none.
  static std::string TextFor(const std::string& key);

  // Writes the key's upper-cased text and the language's font into the target; a key the language lacks
  // leaves the target as it was (text and font).
  void SetText(Text* target, const std::string& key);
  // The same for a 3-D text, which then takes the language's font (see ApplyFont).
  void SetText(TextMesh* target, const std::string& key);
  // Gives a 3-D text the language's font at the 3-D font size, and its renderer's material the font's
  // texture. A font that cannot be loaded changes nothing.
  void ApplyFont(TextMesh* target);
  // The current language's font, loaded on first use per resource path; null when it cannot be loaded (then
  // nothing is kept, so a later call tries again).
  Font* GetLanguageFont();

  void Awake() override;

 private:
  // The kit's language manager, taken again when it went.
  LanguageManager* Kit();

  inline static Ref<LocalizedTextManager> instance_;
  std::map<std::string, Ref<Font>> fontCache_;
  Ref<LanguageManager> languageManager_;
};

}  // namespace trackway
