/*
 * Turns readable text into byte vectors and back, and moves whole files through FileSystem, so
 * tests can state binary images as text. The functions keep no state between calls and can be used
 * in any order.
 */
#include "support/bytes.h"

#include "platform/storage/file_system.h"

namespace trackway::testing {

Bytes Hex(const std::string& text) {
  Bytes out;
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != '\n') digits.push_back(c);
  // Two digits make one byte; a single digit left at the end is ignored.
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
  // Unsigned shifts put the lowest byte first: 258 becomes 02 01 00 00.
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

Bytes ReadFileBytes(const std::string& path) {
  auto bytes = FileSystem::ReadAllBytes(path);
  // A failed read gives an empty vector, the same as an empty file.
  return bytes ? *bytes : Bytes{};
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  FileSystem::WriteAllBytesAtomic(path, bytes);
}

}  // namespace trackway::testing
