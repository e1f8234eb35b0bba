#pragma once
// A texture with pixels in memory: its size, its format (RGB24 or RGBA32), its sampler settings (filter,
// anisotropy, wrap, mip bias), pixel access, copies from the screen, and PNG encode and decode through
// libpng. Rows run bottom to top, as the engine's textures do; a PNG is written and read top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/storage/resources.h"

namespace trackway {

enum class TextureFormat { RGB24, RGBA32 };
// Sampler modes, with the engine's numeric codes (stored files hold the codes).
enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture2D : public Object {
 public:
  static constexpr const char* kTypeName = "Texture2D";
  // Decoding refuses an image wider or taller than this, before any pixel memory is taken.
  static constexpr int kMaxDimension = 4096;

  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }
  int channels() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }

  FilterMode filterMode() const { return filterMode_; }
  void setFilterMode(FilterMode mode) { filterMode_ = mode; }
  int anisoLevel() const { return anisoLevel_; }
  void setAnisoLevel(int level) { anisoLevel_ = level; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
  float mipMapBias() const { return mipMapBias_; }
  void setMipMapBias(float bias) { mipMapBias_ = bias; }

  // Out-of-range coordinates read clear black and write nothing.
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 c);
  void Fill(Color32 c);
  // The pixel bytes, rows bottom to top, channels interleaved.
  const std::vector<uint8_t>& GetRawTextureData() const { return pixels_; }
  // Every pixel, rows bottom to top, left to right.
  std::vector<Color32> GetPixels32() const;
  // The colour at the normalised coordinates (u, v), blended from the four nearest pixel centres; the
  // coordinates repeat outside 0..1. Clear black for an empty texture.
  Color GetPixelBilinear(float u, float v) const;

  // Copies the source rectangle of the screen (its last finished frame) to (destX, destY); the parts outside
  // the screen or the texture are left out.
  void ReadPixels(const Rect& source, int destX, int destY);
  // Uploads the pixels (nothing to do without a renderer).
  void Apply() {}

  // The pixels as a PNG (8 bits per channel, RGB or RGBA as the format).
  std::vector<uint8_t> EncodeToPNG() const;
  // Replaces size, format and pixels with a decoded PNG. Damaged, truncated or oversized data (over
  // kMaxDimension on a side) leaves the texture as it was and returns false; error() then says why.
  bool LoadImage(const std::vector<uint8_t>& bytes);
  const std::string& error() const { return error_; }

 private:
  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = false;
  FilterMode filterMode_ = FilterMode::Bilinear;
  int anisoLevel_ = 1;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  float mipMapBias_ = 0.0f;
  std::vector<uint8_t> pixels_;
  std::string error_;
};

using TexturePtr = std::shared_ptr<Texture2D>;

// A shipped texture, content/resources/PATH.png, decoded once per engine and named after its file; null
// (with an error logged) when missing or damaged.
template <>
Texture2D* Resources::Load<Texture2D>(const std::string& path);

}  // namespace trackway
