#pragma once
// A font as an asset handle: its name, its nominal size and the material that holds its glyph texture.
// Shipped fonts are content/resources/PATH.font.json: {"fontSize": 32, "texture": "fonts/latin_atlas"},
// the texture being a PNG resource.
#include <memory>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/storage/resources.h"

namespace trackway {

class Font : public Object {
 public:
  static constexpr const char* kTypeName = "Font";
  Font();

  int fontSize() const { return fontSize_; }
  // The font's own material; its main texture is the glyph texture.
  Material* material() const { return material_.get(); }

  // Reads the resource form; throws ContentError naming what is wrong (also a texture that cannot be loaded).
  void ReadJson(const Json& doc);

 private:
  int fontSize_ = 16;
  std::unique_ptr<Material> material_;
};

// Null (with an error logged) when missing or malformed.
template <>
Font* Resources::Load<Font>(const std::string& path);

}  // namespace trackway
