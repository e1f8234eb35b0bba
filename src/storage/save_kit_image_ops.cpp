// The save storage's image and audio operations: PNG saves and loads through the texture's codec, and audio
// files read off the frame.
#include <algorithm>
#include <cstring>

#include "platform/core/application.h"
#include "storage/save_kit.h"
#include "storage/save_kit_errors.h"
#include "storage/storage_config.h"

namespace trackway {

namespace cfg = storage_config;
namespace msg = storage_config::msg;
using storage_detail::LogError;

void SaveKit::SaveImage(const Texture2D& texture, const std::string& identifier) {
  auto settings = SaveKitSettings::FromIdentifier(identifier);
  // The extension is compared in lower case, so upper-case spellings pass. A mismatch is only
  // logged, and the PNG data is still stored under the given name.
  if (storage_detail::AsciiLower(settings->Path.Extension) != cfg::kPngExtension)
    LogError(msg::kPngExtensionMismatch, identifier);
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  // A texture without pixels has no PNG form: nothing is stored, and the caller learns it.
  if (png.empty())
    throw SaveKitNullReferenceException(
        storage_detail::Format(msg::kNoPngImage, texture.name(), texture.width(), texture.height()));
  StoreRaw(png, settings, false);
}

TexturePtr SaveKit::LoadImage(const std::string& identifier) {
  if (storage_detail::IsWebPlayer(storage_detail::CurrentPlatform())) LogError(msg::kImageOnWebPlayer);
  auto settings = SaveKitSettings::FromIdentifier(identifier);
  if (!settings->IsImageExtension()) LogError(msg::kImageExtensionMismatch, identifier);
  std::vector<uint8_t> bytes = SaveKitReader::Create(settings)->ReadAllBytes();
  // The 1 by 1 texture is a placeholder for LoadImage to fill; if decoding fails, its error text
  // goes into the exception and the texture is dropped.
  auto texture = std::make_shared<Texture2D>(1, 1);
  if (!texture->LoadImage(bytes))
    throw SaveKitImageException(storage_detail::Format(msg::kImageNotDecoded, identifier, texture->error()));
  return texture;
}

// Decodes bytes the caller already holds, so there is no identifier to put in the error message.
TexturePtr SaveKit::ImageFromBytes(const std::vector<uint8_t>& bytes) {
  auto texture = std::make_shared<Texture2D>(1, 1);
  if (!texture->LoadImage(bytes))
    throw SaveKitImageException(storage_detail::Format(msg::kImageNotDecoded, "", texture->error()));
  return texture;
}

// Sends the read request and hands it to the returned object, whose clip() builds the clip later.
// Unsuitable platforms and extensions are logged and do not stop the load.
std::shared_ptr<SaveKitAudioLoad> SaveKit::LoadAudio(const std::string& identifier) {
  RuntimePlatform platform = storage_detail::CurrentPlatform();
  if (storage_detail::IsWebPlayer(platform)) LogError(msg::kAudioOnWebPlayer);
  auto settings = SaveKitSettings::FromIdentifier(identifier);
  std::string ext = storage_detail::AsciiLower(settings->Path.Extension);
  bool desktop = platform == RuntimePlatform::WindowsPlayer || platform == RuntimePlatform::OSXPlayer;
  bool mobile = platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::Android;
  if ((ext == cfg::kDesktopUnplayableAudioExtension && desktop) ||
      (ext == cfg::kMobileUnplayableAudioExtension && mobile))
    LogError(msg::kAudioExtensionUnplayable, identifier);
  auto request = WebRequest::ReadLocalFile(settings->Path.FullPath);
  request->Send();
  return std::make_shared<SaveKitAudioLoad>(settings->Path.FileName, std::move(request));
}

// Meant to be polled: it gives null until the request is done, and stays null if the request
// failed. made_ is set whatever the outcome, so the clip is built once at most. The raw pointer
// does not keep the clip alive.
AudioClip* SaveKitAudioLoad::clip() {
  if (!made_ && request_->isDone()) {
    made_ = true;
    if (request_->succeeded()) clip_ = AudioClip::Create(name_, WavLength(request_->bytes()));
  }
  return clip_.get();
}

float SaveKitAudioLoad::WavLength(const std::vector<uint8_t>& b) {
  // Builds a little-endian number whatever the host's byte order; the caller must make sure that
  // four bytes are there.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return 0.0f;
  uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = u32(at + 4);
    // The byte rate starts 8 bytes into the chunk's body, so at least 12 body bytes must be
    // present before it is read.
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && at + 8 + 12 <= b.size()) byteRate = u32(at + 8 + 8);
    if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (byteRate == 0) return 0.0f;
      // The declared size may exceed what the buffer holds, so the smaller counts: 352800 bytes at
      // 176400 bytes per second give 2 seconds.
      uint64_t available = std::min<uint64_t>(size, b.size() - (at + 8));
      return static_cast<float>(static_cast<double>(available) / byteRate);
    }
    // RIFF chunks are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + static_cast<size_t>(size) + (size & 1u);
  }
  return 0.0f;
}

}  // namespace trackway
