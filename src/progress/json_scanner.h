#pragma once

// The byte scanning the JSON reader and writer share: which bytes end a plain run of a string (when reading)
// or need an escape (when writing), tested eight bytes at a time, and the character that stands in for bytes
// and code units that are not text.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace trackway::json_scan {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Bytes that end a plain run inside a string: the closing quote, a backslash, controls and every byte of a
// multi-byte character.
constexpr std::array<bool, 256> MakeStringSpecials() {
  std::array<bool, 256> specials{};
  for (int c = 0; c < 256; ++c) {
    specials[static_cast<std::size_t>(c)] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
  }
  return specials;
}
inline constexpr std::array<bool, 256> kStringSpecials = MakeStringSpecials();

// Bytes a written string cannot carry as they are: controls, '"', '\\', DEL and every byte of a multi-byte
// character.
constexpr std::array<bool, 256> MakeEscapedBytes() {
  std::array<bool, 256> escaped{};
  for (int c = 0; c < 256; ++c) {
    escaped[static_cast<std::size_t>(c)] = c < 32 || c > 126 || c == '"' || c == '\\';
  }
  return escaped;
}
inline constexpr std::array<bool, 256> kEscapedBytes = MakeEscapedBytes();

// Eight bytes at a time, for the long plain runs of strings.
inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

inline std::uint64_t LoadEight(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of every zero byte is set, and possibly of bytes above the lowest zero byte (so the lowest set
// bit always marks the first zero byte in memory order on a little-endian machine).
constexpr std::uint64_t ZeroBytes(std::uint64_t word) { return (word - kEveryByte) & ~word & kHighBits; }

// High bits marking the bytes of kStringSpecials, exact for the lowest one as ZeroBytes is.
constexpr std::uint64_t StringSpecialBits(std::uint64_t word) {
  return ZeroBytes(word ^ (kEveryByte * '"')) | ZeroBytes(word ^ (kEveryByte * '\\')) |
         ((word - kEveryByte * 0x20) & ~word & kHighBits) | (word & kHighBits);
}

// High bits marking the bytes of kEscapedBytes (which adds DEL to kStringSpecials).
constexpr std::uint64_t EscapedBits(std::uint64_t word) {
  return StringSpecialBits(word) | (((word & ~kHighBits) + kEveryByte) & kHighBits);
}

// Position in memory of the first byte marked in nonzero bits of a loaded word.
constexpr std::size_t FirstMarked(std::uint64_t bits) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(bits)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(bits)) / 8;
  }
}

// Where the run of bytes from `from` on that the table does not mark ends: eight bytes at a time by the word
// test (exact for the first marked byte), then byte by byte.
template <std::uint64_t (*MarkedBits)(std::uint64_t)>
std::size_t PlainRunEnd(std::string_view text, std::size_t from, const std::array<bool, 256>& marks) {
  while (text.size() - from >= 8) {
    const std::uint64_t marked = MarkedBits(LoadEight(text.data() + from));
    if (marked != 0) {
      return from + FirstMarked(marked);
    }
    from += 8;
  }
  while (from < text.size() && !marks[static_cast<unsigned char>(text[from])]) {
    ++from;
  }
  return from;
}

// Whether the word tests agree with the byte tables for every byte in every place of a plain word, and find
// the first marked byte behind plain ones.
constexpr bool WordTestsMatchTables() {
  for (int c = 0; c < 256; ++c) {
    for (int place = 0; place < 8; ++place) {
      std::uint64_t word = kEveryByte * 'a';
      const int shift = std::endian::native == std::endian::little ? 8 * place : 8 * (7 - place);
      word &= ~(std::uint64_t{0xFF} << shift);
      word |= static_cast<std::uint64_t>(c) << shift;
      const bool special = kStringSpecials[static_cast<std::size_t>(c)];
      const bool escaped = kEscapedBytes[static_cast<std::size_t>(c)];
      if ((StringSpecialBits(word) != 0) != special) return false;
      if ((EscapedBits(word) != 0) != escaped) return false;
      if (special && FirstMarked(StringSpecialBits(word)) != static_cast<std::size_t>(place)) return false;
      if (escaped && FirstMarked(EscapedBits(word)) != static_cast<std::size_t>(place)) return false;
      // Controls behind the byte do not move the first mark.
      std::uint64_t crowded = word;
      for (int later = place + 1; later < 8; ++later) {
        const int laterShift = std::endian::native == std::endian::little ? 8 * later : 8 * (7 - later);
        crowded = (crowded & ~(std::uint64_t{0xFF} << laterShift)) | (std::uint64_t{0x01} << laterShift);
      }
      const std::size_t expected =
          special ? static_cast<std::size_t>(place) : static_cast<std::size_t>(place) + 1;
      if (place < 7 || special) {
        if (FirstMarked(StringSpecialBits(crowded)) != expected) return false;
      }
    }
  }
  return true;
}
}  // namespace trackway::json_scan
