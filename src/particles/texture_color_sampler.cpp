/*
 * Fills a colour table from a texture's pixels and serves it by wrapped index; a later Refresh
 * replaces the whole table, including colours written with SetColor.
 */
#include "particles/texture_color_sampler.h"

#include <stdexcept>

#include "particles/particle_manager.h"
#include "particles/source_points.h"
#include "platform/render/texture_2d.h"

namespace trackway {

void TextureColorSampler::SetTexture(Texture2D* texture) {
  samplerTexture = texture;
  Refresh();
}

void TextureColorSampler::Refresh() {
  samplerColors = ParticleManager::GetPixels(samplerTexture.get());
  samplerColorCount = static_cast<int>(samplerColors.size());
}

Color32 TextureColorSampler::GetColor(int i) const { return WrapAt(samplerColors, i, Color32{}); }

void TextureColorSampler::SetColor(Color32 c, int i) {
  // Writes do not wrap as reads do: with 4 colours, index 5 reads entry 1 but throws here.
  if (i < 0 || i >= static_cast<int>(samplerColors.size()))
    throw std::out_of_range("sampler colour out of range");
  samplerColors[static_cast<size_t>(i)] = c;
}

}  // namespace trackway
