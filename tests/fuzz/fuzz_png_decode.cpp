// Fuzzes PNG decoding over arbitrary bytes: a texture either takes a decoded image within the size limit,
// whose pixels it then holds in full, or stays as it was with an error; never a crash or an allocation
// beyond the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/texture_2d.h"

using trackway::Texture2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  Texture2D texture(2, 3);
  if (texture.LoadImage(bytes)) {
    if (texture.width() < 1 || texture.height() < 1 || texture.width() > Texture2D::kMaxDimension ||
        texture.height() > Texture2D::kMaxDimension || !texture.error().empty())
      std::abort();
    // Every pixel is there to be read, and the image encodes again.
    (void)texture.GetPixel32(texture.width() - 1, texture.height() - 1);
    if (texture.EncodeToPNG().empty()) std::abort();
  } else if (texture.width() != 2 || texture.height() != 3 || texture.error().empty()) {
    std::abort();
  }
  return 0;
}
