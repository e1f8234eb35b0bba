/*
 * Stores texture pixels as bytes with rows from bottom to top and converts them to and from PNG,
 * whose rows run top to bottom. Decode yields top-down pixels or an error text, and LoadImage
 * flips the pixels into place only on success. GetPixel32 and SetPixel32 check the coordinates,
 * and the sampling, filling and screen copying build on them.
 */
#include "platform/render/texture_2d.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/math/mathf.h"
#include "platform/render/screen.h"

namespace trackway {

namespace {

constexpr const char* kNotPng = "the data is not a PNG image";
constexpr const char* kDamaged = "the PNG image is damaged or truncated";
constexpr const char* kTooLarge = "the PNG image is larger than the limit";

// Reads a PNG from memory with libpng's simplified API, which checks the data as it goes.
struct Decoded {
  int width = 0;
  int height = 0;
  bool alpha = false;
  std::vector<uint8_t> topDown;
  // Empty on success; LoadImage decides by this alone.
  std::string error;
};

Decoded Decode(const std::vector<uint8_t>& bytes, int maxDimension) {
  Decoded out;
  // The length is tested first because png_sig_cmp reads eight bytes.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    out.error = kNotPng;
    return out;
  }
  png_image image;
  // libpng's simplified API requires a zeroed structure with its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = kDamaged;
    return out;
  }
  // Only the header has been read so far, so an oversized image costs no pixel buffer. With a
  // limit of 4096, a side of 4096 passes and 4097 does not; a zero side gets the same error text.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxDimension) ||
      image.height > static_cast<png_uint_32>(maxDimension)) {
    // The read has begun, so libpng holds state that must be released when leaving before the
    // finish.
    png_image_free(&image);
    out.error = kTooLarge;
    return out;
  }
  // The format describes the file until the next line overwrites it, which asks libpng to convert
  // palette, grey or 16-bit data to 8-bit RGB or RGBA.
  out.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = out.alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.topDown.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.topDown.data(), 0, nullptr)) {
    png_image_free(&image);
    // Drops the size and any partly decoded pixels, so a failure carries only its text.
    out = Decoded{};
    out.error = kDamaged;
    return out;
  }
  return out;
}

}  // namespace

// The buffer size uses the clamped width_ and height_ and, through channels(), format_, so those
// members must stay declared before pixels_. The bytes start at zero: a 2 by 2 RGBA32 texture
// holds 16 of them.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(std::clamp(width, 0, kMaxDimension)),
      height_(std::clamp(height, 0, kMaxDimension)),
      format_(format),
      mipChain_(mipChain),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels())) {}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // For example, pixel (1, 2) of an RGB24 texture 4 wide starts at (2 * 4 + 1) * 3 = 27.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
             static_cast<size_t>(channels());
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], channels() == 4 ? pixels_[i + 3] : uint8_t{255}};
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out;
  out.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(GetPixel32(x, y));
  return out;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (width_ <= 0 || height_ <= 0) return Color(0.0f, 0.0f, 0.0f, 0.0f);
  // Pixel centres lie at half steps, hence the shift. With width 4, u = 0.5 gives x = 1.5, halfway
  // between pixels 1 and 2; u = 0 gives -0.5, an even blend of pixels 3 and 0 across the edge.
  const float x = u * static_cast<float>(width_) - 0.5f, y = v * static_cast<float>(height_) - 0.5f;
  const long long ix = Mathf::FloorToInt(x), iy = Mathf::FloorToInt(y);
  const float tx = Mathf::Clamp01(x - static_cast<float>(ix)), ty = Mathf::Clamp01(y - static_cast<float>(iy));
  auto wrap = [](long long k, int n) {
    // The remainder keeps the sign of k: -1 % 4 is -1, and adding 4 gives column 3.
    k %= n;
    return static_cast<int>(k < 0 ? k + n : k);
  };
  const int x0 = wrap(ix, width_), x1 = wrap(ix + 1, width_);
  const int y0 = wrap(iy, height_), y1 = wrap(iy + 1, height_);
  auto at = [this](int px, int py) { return static_cast<Color>(GetPixel32(px, py)); };
  const Color bottom = Color::LerpUnclamped(at(x0, y0), at(x1, y0), tx);
  const Color top = Color::LerpUnclamped(at(x0, y1), at(x1, y1), tx);
  return Color::LerpUnclamped(bottom, top, ty);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
             static_cast<size_t>(channels());
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  if (channels() == 4) pixels_[i + 3] = c.a;
}

void Texture2D::Fill(Color32 c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel32(x, y, c);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  const std::vector<uint8_t>& frame = Screen::frame();
  int sw = Screen::width();
  int sh = Screen::height();
  // Without a render module the frame is empty while the size still reads 1280 by 720; this test
  // prevents reading past the end.
  if (frame.size() < static_cast<size_t>(sw) * static_cast<size_t>(sh) * 3) return;
  int x0 = Mathf::FloorToInt(source.x);
  int y0 = Mathf::FloorToInt(source.y);
  int w = Mathf::FloorToInt(source.width);
  int h = Mathf::FloorToInt(source.height);
  for (int dy = 0; dy < h; ++dy) {
    int sy = y0 + dy;
    if (sy < 0 || sy >= sh) continue;
    for (int dx = 0; dx < w; ++dx) {
      int sx = x0 + dx;
      if (sx < 0 || sx >= sw) continue;
      size_t i = (static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)) * 3;
      // Screen and texture rows both run bottom to top, so no flip is needed. SetPixel32 drops
      // targets outside the texture, and alpha is 255 because the frame stores none.
      SetPixel32(destX + dx, destY + dy, Color32(frame[i], frame[i + 1], frame[i + 2], 255));
    }
  }
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  // An empty texture gives an empty result, just as a failed encode does.
  if (width_ == 0 || height_ == 0) return out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = channels() == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // A negative row stride writes the bottom-up rows top to bottom.
  png_int_32 stride = -static_cast<png_int_32>(width_ * channels());
  png_alloc_size_t size = 0;
  // This call only measures; the next one writes. With a negative stride libpng still expects the
  // start of the buffer, not its last row.
  if (!png_image_write_get_memory_size(image, size, 0, pixels_.data(), stride, nullptr)) return {};
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), stride, nullptr)) return {};
  // The write sets size to the bytes it produced, so the buffer is cut to match.
  out.resize(size);
  return out;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
  Decoded d = Decode(bytes, kMaxDimension);
  if (!d.error.empty()) {
    error_ = d.error;
    return false;
  }
  error_.clear();
  width_ = d.width;
  height_ = d.height;
  // Must be set before the row size is worked out, since channels() depends on it.
  format_ = d.alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  size_t row = static_cast<size_t>(width_) * static_cast<size_t>(channels());
  pixels_.resize(row * static_cast<size_t>(height_));
  // Flips the rows: in an image 3 high, decoded row 0 goes to row 2 and row 2 to row 0.
  for (int y = 0; y < height_; ++y)
    std::memcpy(pixels_.data() + static_cast<size_t>(height_ - 1 - y) * row,
                d.topDown.data() + static_cast<size_t>(y) * row, row);
  return true;
}

}  // namespace trackway
