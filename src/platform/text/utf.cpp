/*
 * Converts text between UTF-8 and UTF-16 by way of single code points. Going to UTF-16,
 * DecodeCodePoint reads one sequence at a time and values above U+FFFF are split into surrogate
 * pairs. Going back, pairs are joined first and AppendCodePoint writes the bytes, replacing what
 * is not a valid code point.
 */
#include "platform/text/utf.h"

namespace trackway {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

void Utf::AppendCodePoint(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string Utf::Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // DecodeCodePoint writes cp only on success, so this preset is what a malformed sequence
    // yields.
    char32_t cp = kReplacement;
    const size_t used = DecodeCodePoint(utf8.substr(i), cp);
    i += used == 0 ? 1 : used;  // a malformed sequence: its first byte becomes U+FFFD
    if (cp >= 0x10000) {
      // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, which gives 0xD83D and
      // 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf::Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t u = utf16[i];
    // A high surrogate without a low one after it stays as it is, and AppendCodePoint then turns
    // it into U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    AppendCodePoint(out, u);
  }
  return out;
}

std::string Utf::EncodeUnit(char16_t unit) {
  std::string out;
  AppendCodePoint(out, unit);
  return out;
}

}  // namespace trackway
