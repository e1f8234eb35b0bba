/*
 * Fills a font from its JSON form and sends path lookups to the current engine's UI area. Without
 * such an area, a lookup gives null and logs nothing.
 */
#include "platform/ui/font.h"

#include "platform/render/texture_2d.h"
#include "platform/storage/json_asset.h"
#include "platform/ui/ui_system.h"

namespace trackway {

Font::Font() : material_(std::make_unique<Material>("UI/Font")) {}

void Font::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a font must be an object");
  // Values are read and checked in locals, so a throw below leaves the font's size and texture as
  // they were. With no texture path, the material's main texture is cleared.
  int size = fontSize_;
  std::string texturePath;
  Fields f = Fields::Reader(doc, nullptr);
  f("fontSize", size);
  f("texture", texturePath);
  if (size <= 0) throw ContentError("\"fontSize\" must be positive");
  Texture2D* texture = nullptr;
  if (!texturePath.empty()) {
    texture = Resources::Load<Texture2D>(texturePath);
    if (!texture) throw ContentError("texture \"" + texturePath + "\" cannot be loaded");
  }
  fontSize_ = size;
  material_->setMainTexture(texture);
}

template <>
Font* Resources::Load<Font>(const std::string& path) {
  UiSystem* ui = UiSystem::Current();
  return ui ? LoadLoggingContentErrors([&] { return ui->LoadFont(path); }) : nullptr;
}

}  // namespace trackway
