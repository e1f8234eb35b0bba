#pragma once
// A sprite as an asset handle: a rectangle of a texture with a pivot. Shipped sprites are
// content/resources/PATH.sprite.json: {"texture": "ui/icons", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5]}
// (the texture is optional).
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/storage/resources.h"

namespace trackway {

class Texture2D;

class Sprite : public Object {
 public:
  static constexpr const char* kTypeName = "Sprite";

  Texture2D* texture() const { return texture_.get(); }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }

  // Reads the resource form; throws ContentError naming what is wrong.
  void ReadJson(const Json& doc);

 private:
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
};

// Null (with an error logged) when missing or malformed.
template <>
Sprite* Resources::Load<Sprite>(const std::string& path);

}  // namespace trackway
