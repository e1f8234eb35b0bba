// Textures: pixels, PNG encode and decode (formats, row order, damaged and oversized data) and screen copies.
#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/texture_2d.h"
#include "support/scene_fixture.h"

namespace trackway {
namespace {

class TextureTest : public testing::SceneFixture {
 protected:
  TextureTest() : SceneFixture(kTestContent) {}
};

TEST_F(TextureTest, PngRoundTripKeepsSizeFormatAndRowOrder) {
  for (TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
    Texture2D t(3, 2, format);
    // Row 0 is the bottom row here while PNG stores the top row first, so both encoding and
    // decoding have to flip. Two different corners would expose a missing flip on either side.
    t.SetPixel32(0, 0, {10, 20, 30, 40});    // bottom left
    t.SetPixel32(2, 1, {200, 100, 50, 25});  // top right
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png)) << back.error();
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.format(), format);
    // RGB24 stores no alpha, so the 40 set above is dropped and the pixel reads back as opaque.
    uint8_t alpha = format == TextureFormat::RGB24 ? 255 : 40;
    EXPECT_EQ(back.GetPixel32(0, 0), Color32(10, 20, 30, alpha));
    EXPECT_EQ(back.GetPixel32(2, 1), Color32(200, 100, 50, format == TextureFormat::RGB24 ? 255 : 25));
    EXPECT_EQ(back.GetRawTextureData(), t.GetRawTextureData());
  }
}

// Rewrites the IHDR width of a PNG with a valid checksum.
std::vector<uint8_t> WithWidth(std::vector<uint8_t> png, uint32_t width) {
  // signature (8), length (4), "IHDR" (4), width at 16.
  for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
  // A PNG chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
  // offset 12, so the checksum itself sits at 29. With a stale one the image would be refused for
  // damage before its width mattered.
  uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST_F(TextureTest, BadDataIsAnErrorAndLeavesTheTextureAsItWas) {
  Texture2D good(4, 4, TextureFormat::RGB24);
  good.Fill({1, 2, 3, 255});
  std::vector<uint8_t> png = good.EncodeToPNG();
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> flipped = png;
  std::string text(png.begin(), png.end());
  // The offset skips the four letters of the chunk type and the first two data bytes.
  flipped[text.find("IDAT") + 6] ^= 0xFF;  // inside the image data: its checksum no longer matches
  // The widths test the size limit at its edge and far beyond it. At three bytes a pixel, a row of
  // 0x7FFFFFFF pixels no longer fits in 32 bits, so the limit has to hold before sizes are
  // multiplied.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"truncated", truncated},
      {"damaged", flipped},
      {"too wide", WithWidth(png, Texture2D::kMaxDimension + 1)},
      {"huge", WithWidth(png, 0x7FFFFFFF)},
  };
  for (const Case& c : cases) {
    // The target differs from the source image in size, format and content, so a load that fails
    // halfway and has already changed something would show.
    Texture2D t(2, 2, TextureFormat::RGBA32);
    t.SetPixel32(1, 1, {9, 9, 9, 9});
    EXPECT_FALSE(t.LoadImage(c.bytes)) << c.name;
    EXPECT_FALSE(t.error().empty()) << c.name;
    EXPECT_EQ(t.width(), 2) << c.name;
    EXPECT_EQ(t.format(), TextureFormat::RGBA32) << c.name;
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(9, 9, 9, 9)) << c.name;
  }
}

TEST_F(TextureTest, ReadPixelsCopiesTheScreenFrame) {
  Screen::SetResolution(64, 48);
  Screen::SetClearColor({12, 34, 56, 255});
  Texture2D shot(Screen::width(), Screen::height(), TextureFormat::RGB24);
  shot.ReadPixels(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), 0,
                  0);
  EXPECT_EQ(shot.GetPixel32(0, 0), Color32(12, 34, 56, 255));
  EXPECT_EQ(shot.GetPixel32(63, 47), Color32(12, 34, 56, 255));
  // A rectangle partly off the screen copies only what lies on it.
  Texture2D part(4, 4, TextureFormat::RGB24);
  // The screen ends at 64 x 48, so just the 2 x 2 block from (62, 46) exists. It lands at (0, 0)
  // to (1, 1), and the rest of the texture keeps its initial black.
  part.ReadPixels(Rect(62, 46, 4, 4), 0, 0);
  EXPECT_EQ(part.GetPixel32(1, 1), Color32(12, 34, 56, 255));
  EXPECT_EQ(part.GetPixel32(3, 3), Color32(0, 0, 0, 255));
  // With a main camera the frame is its background colour.
  GameObject* cam = Create("Camera");
  // The tag marks this camera as the main one, whose background then replaces the clear colour set
  // above.
  cam->setTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>()->setBackgroundColor(Color(1.0f, 0.0f, 0.0f, 0.0f));
  shot.ReadPixels(Rect(0, 0, 1, 1), 0, 0);
  EXPECT_EQ(shot.GetPixel32(0, 0), Color32(255, 0, 0, 255));
}

}  // namespace
}  // namespace trackway

namespace trackway {
namespace {

TEST(TexturePixelsTest, PixelsComeRowByRowAndBilinearSamplesBlendThePixelCentres) {
  Texture2D t(2, 2);
  t.SetPixel32(0, 0, Color32(0, 0, 0, 255));
  t.SetPixel32(1, 0, Color32(200, 0, 0, 255));
  t.SetPixel32(0, 1, Color32(0, 100, 0, 255));
  t.SetPixel32(1, 1, Color32(200, 100, 0, 0));
  const std::vector<Color32> pixels = t.GetPixels32();
  ASSERT_EQ(pixels.size(), 4u);
  // The index is y * width + x, so 1 is the pixel to the right and 2 the first of the next row.
  EXPECT_EQ(pixels[1], Color32(200, 0, 0, 255));
  EXPECT_EQ(pixels[2], Color32(0, 100, 0, 255));
  // At a pixel centre the pixel itself; between the four centres their mean; past the edge it repeats.
  EXPECT_NEAR(t.GetPixelBilinear(0.75f, 0.25f).r, 200.0f / 255.0f, 1e-5f);
  const Color mid = t.GetPixelBilinear(0.5f, 0.5f);
  EXPECT_NEAR(mid.r, 100.0f / 255.0f, 1e-5f);
  EXPECT_NEAR(mid.g, 50.0f / 255.0f, 1e-5f);
  // Three of the four pixels are opaque, so the mean alpha is 3 / 4.
  EXPECT_NEAR(mid.a, 0.75f, 1e-5f);
  // 1.25 * 2 - 0.5 = 2, which wraps round to column 0, whose red is 0.
  EXPECT_NEAR(t.GetPixelBilinear(1.25f, 0.25f).r, 0.0f, 1e-5f);
  // 0 * 2 - 0.5 = -0.5 lies halfway between column -1, which wraps to the red 200, and column 0,
  // so the result is 100. Clamping at the edge would give 0.
  EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.25f).r, 100.0f / 255.0f, 1e-5f);
  Texture2D empty(0, 0);
  // An empty texture has no pixel to wrap to, so sampling has to return before it divides by the
  // size.
  EXPECT_EQ(empty.GetPixelBilinear(0.5f, 0.5f).a, 0.0f);
}

}  // namespace
}  // namespace trackway
