/*
 * Builds sprites either from a texture in code or from their JSON form, and works out their world
 * extent. Both ways make sure that pixels per unit is finite and above zero, because bounds
 * divides by it. Path lookups go to the current engine's UI area, or give null when there is none.
 */
#include "platform/ui/sprite.h"

#include <cmath>

#include "platform/core/debug.h"

#include "platform/render/texture_2d.h"
#include "platform/storage/json_asset.h"
#include "platform/ui/ui_system.h"

namespace trackway {

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
  auto sprite = std::make_unique<Sprite>();
  // The negated comparison also catches NaN, which a plain "<= 0" would let through.
  if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
    Debug::LogError("Sprite: {} pixels per unit refused", pixelsPerUnit);
    pixelsPerUnit = kDefaultPixelsPerUnit;
  }
  sprite->texture_ = texture;
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  return sprite;
}

std::unique_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
  std::unique_ptr<Sprite> sprite = Create(texture.get(), rect, pivot, pixelsPerUnit);
  // The plain overload stores only a reference that does not own the texture; this shared pointer
  // is what keeps it alive.
  sprite->ownedTexture_ = std::move(texture);
  return sprite;
}

Bounds Sprite::bounds() const {
  Vector3 size(rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0.0f);
  // The centre is measured from the pivot. A 64 by 32 rect at 100 pixels per unit is 0.64 by 0.32;
  // with pivot (0, 0) its centre is (0.32, 0.16), with (0.5, 0.5) it is the origin.
  Vector3 center((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f);
  return Bounds(center, size);
}

void Sprite::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a sprite must be an object");
  std::string texturePath;
  // Locals start from the present values and are stored only after every check and the texture
  // load succeed, so a throw changes nothing.
  Rect rect = rect_;
  Vector2 pivot = pivot_;
  float pixelsPerUnit = pixelsPerUnit_;
  Fields f = Fields::Reader(doc, nullptr);
  f("texture", texturePath);
  f("rect", rect);
  f("pivot", pivot);
  f("pixelsPerUnit", pixelsPerUnit);
  if (!(rect.width >= 0.0f) || !(rect.height >= 0.0f))
    throw ContentError("\"rect\" must have a size of 0 or more");
  if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
    throw ContentError("\"pixelsPerUnit\" must be a number above 0");
  Texture2D* texture = nullptr;
  if (!texturePath.empty()) {
    texture = Resources::Load<Texture2D>(texturePath);
    if (!texture) throw ContentError("texture \"" + texturePath + "\" cannot be loaded");
  }
  texture_ = texture;
  // The sprite now refers to a texture found by path, so its share in an earlier one is given up.
  ownedTexture_.reset();
  rect_ = rect;
  pivot_ = pivot;
  pixelsPerUnit_ = pixelsPerUnit;
}

template <>
Sprite* Resources::Load<Sprite>(const std::string& path) {
  UiSystem* ui = UiSystem::Current();
  return ui ? LoadLoggingContentErrors([&] { return ui->LoadSprite(path); }) : nullptr;
}

}  // namespace trackway
