/*
 * Looks up texts and fonts in the language manager and writes them into UI and 3-D texts. Both
 * SetText overloads find the text before touching the target, then take the font from
 * GetLanguageFont, the 3-D one by way of ApplyFont. TextFor is static and asks the language
 * manager directly, so it needs no instance of this class.
 */
#include "ui/text/localized_text_manager.h"

#include "platform/core/game_object.h"
#include "platform/l10n/language_manager.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "ui/ui_config.h"

namespace trackway {

void LocalizedTextManager::Awake() {
  // Until this runs Instance gives null, so callers have to test it.
  instance_ = this;
  languageManager_ = LanguageManager::Instance();
  fontCache_.clear();
}

std::string LocalizedTextManager::TextFor(const std::string& key) {
  LanguageManager* kit = LanguageManager::Instance();
  auto text = kit ? kit->GetTextValue(key) : std::nullopt;
  return text.value_or(std::string());
}

LanguageManager* LocalizedTextManager::Kit() {
  if (!languageManager_) languageManager_ = LanguageManager::Instance();
  return languageManager_.get();
}

Font* LocalizedTextManager::GetLanguageFont() {
  LanguageManager* kit = Kit();
  if (!kit) return nullptr;
  const std::string path = kit->GetAssetPath(ui_config::kFontAssetKey);
  // The path is the cache key, so a language with another font path gets its own entry. An entry
  // whose font has gone is loaded again and replaced.
  if (auto it = fontCache_.find(path); it != fontCache_.end() && it->second) return it->second.get();
  Font* font = path.empty() ? nullptr : kit->GetAsset<Font>(ui_config::kFontAssetKey);
  if (font) fontCache_[path] = font;
  return font;
}

void LocalizedTextManager::SetText(Text* target, const std::string& key) {
  LanguageManager* kit = Kit();
  if (!target || !kit) return;
  auto text = kit->GetTextValue(key);
  if (!text) return;
  target->setText(kit->ToUpper(*text));
  // Without a font the new text stays and keeps the target's old font.
  if (Font* font = GetLanguageFont()) target->setFont(font);
}

void LocalizedTextManager::SetText(TextMesh* target, const std::string& key) {
  LanguageManager* kit = Kit();
  if (!target || !kit) return;
  auto text = kit->GetTextValue(key);
  if (!text) return;
  target->setText(kit->ToUpper(*text));
  ApplyFont(target);
}

void LocalizedTextManager::ApplyFont(TextMesh* target) {
  if (!target) return;
  Font* font = GetLanguageFont();
  if (!font) return;
  target->setFont(font);
  target->setFontSize(ui_config::kTextMeshFontSize);
  Renderer* renderer = target->GetComponent<Renderer>();
  // A 3-D text draws its glyphs from the material's texture, so the font and the texture must
  // change together or the letters come out wrong.
  if (Material* material = renderer ? renderer->material() : nullptr)
    material->setMainTexture(font->material()->mainTexture());
}

}  // namespace trackway
