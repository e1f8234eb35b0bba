#pragma once
// A sprite as an asset handle: a rectangle of a texture with a pivot (normalised: (0, 0) the bottom-left
// corner, (1, 1) the top-right) and a number of texture pixels per world unit. Shipped sprites are
// content/resources/PATH.sprite.json:
//   {"texture": "ui/icons", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
// (all optional).
#include <memory>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/bounds.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/storage/resources.h"

namespace trackway {

class Texture2D;

class Sprite : public Object {
 public:
  static constexpr const char* kTypeName = "Sprite";
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // A sprite of a rectangle of a texture. A pixels-per-unit value that is not a positive number is refused
  // with an error logged and the default used.
  static std::unique_ptr<Sprite> Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);
  // The same, keeping the texture alive while the sprite holds it.
  static std::unique_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        const Vector2& pivot, float pixelsPerUnit = kDefaultPixelsPerUnit);

  Texture2D* texture() const { return texture_.get(); }
  const Rect& rect() const { return rect_; }
  // The rectangle of the texture the sprite draws (the whole rect: sprites are not packed).
  const Rect& textureRect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The sprite's extent in its local space, in world units, with the pivot at the origin.
  Bounds bounds() const;

  // Reads the resource form; throws ContentError naming what is wrong.
  void ReadJson(const Json& doc);

 private:
  Ref<Texture2D> texture_;
  std::shared_ptr<Texture2D> ownedTexture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

// Null (with an error logged) when missing or malformed.
template <>
Sprite* Resources::Load<Sprite>(const std::string& path);

}  // namespace trackway
