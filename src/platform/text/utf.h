#pragma once
// UTF-8 and UTF-16 conversion. Invalid input never throws: a malformed UTF-8 sequence or an unpaired
// surrogate becomes U+FFFD, as the runtime's own decoders do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trackway {

class Utf {
 public:
  static std::u16string Utf8ToUtf16(std::string_view utf8);
  static std::string Utf16ToUtf8(std::u16string_view utf16);
  // The UTF-8 bytes of one UTF-16 unit (a lone surrogate gives the replacement character's 3 bytes).
  static std::string EncodeUnit(char16_t unit);
  // Appends the UTF-8 bytes of one code point.
  static void AppendCodePoint(std::string& out, char32_t cp);
  // Strict decode of the UTF-8 sequence at the start of bytes: its length (1 to 4) with its code point in
  // codePoint, or 0 when the bytes there are not well-formed UTF-8 (an empty view, a byte that cannot lead, a
  // truncated sequence, an overlong form, an encoded surrogate or a value beyond U+10FFFF).
  static inline std::size_t DecodeCodePoint(std::string_view bytes, char32_t& codePoint);
  // Number of bytes a well-formed UTF-8 sequence starting with this lead byte has (1 to 4), 0 for a byte that
  // cannot start a sequence.
  static inline int SequenceLength(uint8_t lead);
};

// Inline: the JSON reader and writer decode every character beyond ASCII with it.
inline int Utf::SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

inline std::size_t Utf::DecodeCodePoint(std::string_view bytes, char32_t& codePoint) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<uint8_t>(bytes[0]);
  const int len = SequenceLength(lead);
  if (len == 1) {
    codePoint = lead;
    return 1;
  }
  if (len == 0 || bytes.size() < static_cast<size_t>(len)) return 0;
  char32_t cp = lead & (0xFF >> (len + 1));
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<uint8_t>(bytes[static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) return 0;  // not a continuation byte
    cp = (cp << 6) | (b & 0x3F);
  }
  // Reject overlong forms, surrogates and values beyond the last plane.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  codePoint = cp;
  return static_cast<size_t>(len);
}

}  // namespace trackway
