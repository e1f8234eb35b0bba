// The storage's image and audio operations: PNG saves and loads, decode failures as errors, and audio files
// read without blocking the frame.
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Saves textures as PNG and reads them back, and loads audio files in the background. Images are
// handled within the call, and bad input is reported by an exception. An audio load returns an
// object at once, which the test polls while frames run until it is done and then holds either a
// clip or an error text.
class ImageOpsTest : public StorageFixture {};

TEST_F(ImageOpsTest, SavedImageLoadsBackWithItsPixels) {
  Texture2D t(4, 2, TextureFormat::RGBA32);
  // The marked pixel sits in the last column and last row of a texture that is not square, so
  // swapped axes or mirrored rows would fail the comparison.
  t.SetPixel32(3, 1, {1, 2, 3, 4});
  SaveKit::SaveImage(t, "pics/a.png");
  EXPECT_EQ(Errors(), 0);
  TexturePtr back = SaveKit::LoadImage("pics/a.png");
  EXPECT_EQ(back->width(), 4);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->GetPixel32(3, 1), Color32(1, 2, 3, 4));
  EXPECT_EQ(SaveKit::ImageFromBytes(FileBytes("pics/a.png"))->GetRawTextureData(), t.GetRawTextureData());
  // Another extension is logged and written all the same; loading it logs its extension too.
  SaveKit::SaveImage(t, "pics/a.dat");
  EXPECT_EQ(Errors("saved as PNG"), 1);
  EXPECT_EQ(SaveKit::LoadImage("pics/a.dat")->width(), 4);
  EXPECT_EQ(Errors("does not look like an image"), 1);
}

TEST_F(ImageOpsTest, ATextureWithoutPixelsIsNotSaved) {
  for (const auto& [width, height] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    Texture2D empty(width, height);
    EXPECT_THROW(SaveKit::SaveImage(empty, "pics/empty.png"), SaveKitNullReferenceException);
    // The refusal has to come before the file is created, or an empty file would be left behind.
    EXPECT_FALSE(SaveKit::Exists("pics/empty.png"));
  }
}

TEST_F(ImageOpsTest, BytesThatDoNotDecodeAreAnErrorNotAPlaceholder) {
  WriteFile("bad.png", Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
  EXPECT_THROW(SaveKit::LoadImage("bad.png"), SaveKitImageException);
  EXPECT_THROW(SaveKit::ImageFromBytes({}), SaveKitImageException);
  EXPECT_THROW(SaveKit::LoadImage("missing.png"), std::exception);
}

TEST_F(ImageOpsTest, AudioLoadReadsOffTheFrame) {
  // A 1-second mono 8 kHz 16-bit WAV: byte rate 16000.
  Bytes wav = Hex(
      "52494646 00000000 57415645 666D7420 10000000 0100 0100 401F0000 803E0000 0200 1000 64617461 803E0000");
  // 8000 samples of 2 bytes make 16000 bytes, which matches the size in the data chunk and lasts
  // one second at 16000 bytes per second.
  wav.resize(wav.size() + 16000);
  WriteFile("sound.wav", wav);
  auto load = SaveKit::LoadAudio("sound.wav");
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(load->clip(), nullptr);
  ASSERT_TRUE(RunUntilRealtime([&] { return load->isDone(); }));
  ASSERT_NE(load->clip(), nullptr);
  EXPECT_EQ(load->clip()->name(), "sound");
  EXPECT_FLOAT_EQ(load->clip()->length(), 1.0f);

  Application::SetPlatform(RuntimePlatform::IPhonePlayer);
  auto missing = SaveKit::LoadAudio("music.ogg");
  EXPECT_EQ(Errors("cannot play audio"), 1);
  // The warning is logged at the call itself, but the failure arrives later: a failed load must
  // also become done, or callers would wait forever.
  ASSERT_TRUE(RunUntilRealtime([&] { return missing->isDone(); }));
  EXPECT_FALSE(missing->error().empty());
  EXPECT_EQ(missing->clip(), nullptr);
}

}  // namespace
}  // namespace trackway::testing
