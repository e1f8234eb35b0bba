#pragma once
// A UI image that shows a whole texture as it stands, such as one made or downloaded at run time. The
// component holds the texture it shows (set by code; scene data gives only the graphic's fields).
#include "platform/render/texture_2d.h"
#include "platform/ui/graphic.h"

namespace trackway {

class RawImage : public Graphic {
  TRACKWAY_COMPONENT(RawImage, Graphic)

 public:
  const TexturePtr& texture() const { return texture_; }
  void setTexture(TexturePtr texture) { texture_ = std::move(texture); }

 private:
  TexturePtr texture_;
};

}  // namespace trackway
