/*
 * Sets up storage tests: converts byte images to and from text, writes a sample record into a
 * temporary content folder, and gives each test clean storage state. The folder's path goes to the
 * base fixture first, so the folder exists before the engine fixture is built. The defaults and
 * the tag index outlive a single test, so they are reset both before and after it.
 */
#include "storage_fixture.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/storage/file_system.h"

namespace trackway::testing {

Bytes Hex(const std::string& text) {
  Bytes out;
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != '\n') digits.push_back(c);
  // Digits are taken in pairs, and an odd last digit is dropped: "7E 0" gives the single byte 7E.
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const Bytes& bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(' ');
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes IntBytes(int32_t v) {
  // Shifting the unsigned value keeps negative numbers well defined: -2 becomes FE FF FF FF.
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

std::string StorageTestContent() {
  // The initialiser runs once per process, on the first call. The process id in the name keeps
  // test programs that run side by side out of each other's folder.
  static const std::string dir = [] {
    const auto base =
        std::filesystem::temp_directory_path() / ("trackway-storage-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "resources" / "records");
    const Bytes image =
        Hex("7E 01 61 0A 00 00 00 FF 56 08 A8 E2 05 00 00 00 7B 7E 00 07 00 00 00 FF EE F1 E9 FD 00 7B");
    std::ofstream(base / "resources" / "records" / "sample.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // The temporary stream was destroyed at the end of its statement, so the sample is flushed and
    // closed before the path is handed out.
    return base.string();
  }();
  return dir;
}

StorageFixture::StorageFixture() : SceneFixture(StorageTestContent()) {
  SaveKitDefaults::Reset();
  SaveKitTagIndex::RemoveAll();
}

StorageFixture::~StorageFixture() {
  SaveKitDefaults::Reset();
  SaveKitTagIndex::RemoveAll();
}

Bytes StorageFixture::FileBytes(const std::string& name) const {
  auto bytes = FileSystem::ReadAllBytes(Path(name));
  // A file that cannot be read looks the same as an empty one here.
  return bytes ? *bytes : Bytes{};
}

void StorageFixture::WriteFile(const std::string& name, const Bytes& bytes) const {
  FileSystem::WriteAllBytesAtomic(Path(name), bytes);
}

}  // namespace trackway::testing
