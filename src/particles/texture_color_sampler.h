#pragma once
// A texture's pixels as a colour table read by index modulo its length: the brush of a paint source, whose
// distance is the length of the rays it paints with.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"

namespace trackway {

class Texture2D;

class TextureColorSampler {
 public:
  Ref<Texture2D> samplerTexture;
  float paintDistance = 10000.0f;
  std::vector<Color32> samplerColors;
  int samplerColorCount = 0;

  void SetTexture(Texture2D* texture);
  void Refresh();
  // The default colour without colours.
  Color32 GetColor(int i) const;
  // std::out_of_range (nothing written) outside the table.
  void SetColor(Color32 c, int i);
  TextureColorSampler Clone() const { return *this; }
};

}  // namespace trackway
