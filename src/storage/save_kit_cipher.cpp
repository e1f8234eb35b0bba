/*
 * Provides a repeating-key XOR transform and MD5 digests as text. The XOR key is made from the
 * UTF-16 units of the password. For a digest, HashString passes its bytes to HashBytes, which
 * calls Digest, formats the result with Hyphenated and then takes out a configured text. Digest
 * feeds 64-byte blocks to Block, which carries the four state words from one block to the next.
 */
#include "storage/save_kit_cipher.h"

#include <cstring>
#include <stdexcept>

#include "platform/text/utf.h"
#include "storage/storage_config.h"

namespace trackway {

SaveKitCipher::SaveKitCipher(const std::string&, int)
    : table_{0x3A, 0x11, 0x7C, 0x52, 0x09, 0x6E, 0x2B, 0x44, 0x1F, 0x63, 0x38, 0x05, 0x71, 0x26, 0x5D} {
  (void)table_;
}

std::vector<uint8_t> SaveKitXor::KeyBytes(const std::string& password) {
  const std::u16string units = Utf::Utf8ToUtf16(password);
  std::vector<uint8_t> key;
  key.reserve(units.size() * 2);
  for (char16_t u : units) {
    // Low byte first, two bytes per unit: "A" gives 41 00 in hex. A character outside the basic
    // plane takes two units and so four bytes.
    key.push_back(static_cast<uint8_t>(u & 0xFF));
    key.push_back(static_cast<uint8_t>(u >> 8));
  }
  return key;
}

std::vector<uint8_t>& SaveKitXor::Apply(std::vector<uint8_t>& data, const std::string& password) {
  const std::vector<uint8_t> key = KeyBytes(password);
  // Tested before the key, so empty data is returned even with an empty password.
  if (data.empty()) return data;
  if (key.empty()) throw std::out_of_range("the XOR transform needs a password");
  // The key repeats: "ab" gives the 4 key bytes 61 00 62 00, so data byte 5 uses key byte 1.
  // Applying the same password again restores the data.
  for (size_t i = 0; i < data.size(); ++i) data[i] ^= key[i % key.size()];
  return data;
}

namespace {
constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// c must be from 1 to 31, as a shift by 32 is undefined; kShift holds 4 to 23.
uint32_t RotateLeft(uint32_t x, uint32_t c) { return (x << c) | (x >> (32 - c)); }

void Block(uint32_t state[4], const uint8_t* p) {
  uint32_t m[16];
  // The words are put together low byte first by shifts, so the result does not depend on the
  // machine's byte order.
  for (int i = 0; i < 16; ++i)
    m[i] = uint32_t{p[i * 4]} | (uint32_t{p[i * 4 + 1]} << 8) | (uint32_t{p[i * 4 + 2]} << 16) |
           (uint32_t{p[i * 4 + 3]} << 24);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f;
    uint32_t g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // From the second round on the message words are taken out of order: step 17 uses word (5 *
      // 17 + 1) % 16 = 6.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // d is saved and c takes b before b changes; another order would feed new values into the same
    // step.
    const uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}
}  // namespace

std::array<uint8_t, 16> SaveKitMd5::Digest(const std::vector<uint8_t>& bytes) {
  return Digest(bytes.data(), bytes.size());
}

std::array<uint8_t, 16> SaveKitMd5::Digest(const uint8_t* data, size_t size) {
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  size_t i = 0;
  for (; i + 64 <= size; i += 64) Block(state, data + i);
  uint8_t tail[128] = {};
  const size_t rest = size - i;
  // Skips the copy for a remainder of 0, where the data pointer may be null for empty input.
  if (rest) std::memcpy(tail, data + i, rest);
  tail[rest] = 0x80;
  // The marker byte and the 8 length bytes need 9 bytes. A remainder of 55 just fills one block;
  // 56 needs a second.
  const size_t tailSize = rest >= 56 ? 128 : 64;
  // The length is in bits and stored low byte first, so 3 bytes of input store 24.
  const uint64_t bits = static_cast<uint64_t>(size) * 8;
  for (int k = 0; k < 8; ++k)
    tail[tailSize - 8 + static_cast<size_t>(k)] = static_cast<uint8_t>(bits >> (8 * k));
  Block(state, tail);
  if (tailSize == 128) Block(state, tail + 64);
  std::array<uint8_t, 16> out{};
  for (int w = 0; w < 4; ++w)
    for (int k = 0; k < 4; ++k)
      out[static_cast<size_t>(w * 4 + k)] = static_cast<uint8_t>(state[w] >> (8 * k));
  return out;
}

std::string SaveKitMd5::Hyphenated(const std::array<uint8_t, 16>& digest) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < digest.size(); ++i) {
    // Hyphens stand only between bytes, so 16 bytes give 32 digits and 15 hyphens.
    if (i) text.push_back('-');
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 15]);
  }
  return text;
}

std::string SaveKitMd5::HashBytes(const std::vector<uint8_t>& bytes) {
  std::string text = Hyphenated(Digest(bytes));
  const std::string_view removal = storage_config::kDigestRemovalText;
  // An empty text would match at each index and move i by 0, so the loop below would never end.
  if (removal.empty()) return text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // One pass from left to right. A match formed by joining the pieces around a removed one is
    // not taken out.
    if (text.compare(i, removal.size(), removal) == 0) {
      i += removal.size();
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  return out;
}

std::string SaveKitMd5::HashString(std::string_view text) {
  // Hashes the bytes of the text as given, without the UTF-16 conversion that the XOR key goes
  // through.
  return HashBytes(std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace trackway
