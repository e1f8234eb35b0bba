#include "platform/text/utf.h"

#include <string_view>

#include <gtest/gtest.h>

namespace trackway {
namespace {

// The strict decoder takes exactly the well-formed UTF-8 sequences and nothing else.
TEST(UtfDecodeCodePoint, TakesWellFormedSequencesOnly) {
  struct Case {
    std::string_view bytes;
    std::size_t length;  // 0: refused
    char32_t codePoint;
  };
  const Case cases[] = {
      {"A", 1, U'A'},
      {std::string_view("\0", 1), 1, 0},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEF\xBF\xBD", 3, 0xFFFD},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF4\x8F\xBF\xBF"
       "x",
       4, 0x10FFFF},  // only the first character is taken
      {"", 0, 0},
      {"\x80", 0, 0},              // a continuation byte cannot lead
      {"\xC0\xAF", 0, 0},          // overlong
      {"\xE0\x9F\xBF", 0, 0},      // overlong
      {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong
      {"\xED\xA0\x80", 0, 0},      // an encoded surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xE2\x82", 0, 0},   // truncated
      {"\xE2(\xAC", 0, 0},  // not a continuation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    char32_t codePoint = 0;
    EXPECT_EQ(Utf::DecodeCodePoint(c.bytes, codePoint), c.length);
    if (c.length != 0) {
      EXPECT_EQ(codePoint, c.codePoint);
    }
  }
}

}  // namespace
}  // namespace trackway
