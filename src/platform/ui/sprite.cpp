#include "platform/ui/sprite.h"

#include "platform/render/texture_2d.h"
#include "platform/storage/json_asset.h"
#include "platform/ui/ui_system.h"

namespace trackway {

void Sprite::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a sprite must be an object");
  std::string texturePath;
  Rect rect = rect_;
  Vector2 pivot = pivot_;
  Fields f = Fields::Reader(doc, nullptr);
  f("texture", texturePath);
  f("rect", rect);
  f("pivot", pivot);
  if (!(rect.width >= 0.0f) || !(rect.height >= 0.0f))
    throw ContentError("\"rect\" must have a size of 0 or more");
  Texture2D* texture = nullptr;
  if (!texturePath.empty()) {
    texture = Resources::Load<Texture2D>(texturePath);
    if (!texture) throw ContentError("texture \"" + texturePath + "\" cannot be loaded");
  }
  texture_ = texture;
  rect_ = rect;
  pivot_ = pivot;
}

template <>
Sprite* Resources::Load<Sprite>(const std::string& path) {
  UiSystem* ui = UiSystem::Current();
  return ui ? LoadLoggingContentErrors([&] { return ui->LoadSprite(path); }) : nullptr;
}

}  // namespace trackway
