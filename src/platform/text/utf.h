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
  static std::size_t DecodeCodePoint(std::string_view bytes, char32_t& codePoint);
  // Number of bytes a well-formed UTF-8 sequence starting with this lead byte has (1 to 4), 0 for a byte that
  // cannot start a sequence.
  static int SequenceLength(uint8_t lead);
};

}  // namespace trackway
