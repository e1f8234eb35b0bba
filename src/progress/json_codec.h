#pragma once

// JsonCodec: reads JSON text into JsonValue and writes JsonValue as compact JSON text (no whitespace).
// The cloud sync writes its document with it and reads received documents; the promo feed reads its feed.
// JsonReader (json_reader.h) does the reading and JsonWriter (json_writer.h) the writing, each file also
// defining the operations of this class that use it; both scan strings with the byte tests of json_scanner.h.
//
// Reading is lenient, as the game has always read its documents:
//   - characters after the first complete value are ignored;
//   - commas are optional and repeated commas are skipped ([1 2], [1,,2], {"a":1,} all read);
//   - an unknown escape such as \q is dropped together with its backslash;
//   - control characters inside strings are taken as they are;
//   - numbers may have leading zeros and a '.' without digits on one side (01, 1., -.5);
//   - a malformed part (unrecognised word, missing ':', text ending early, a stray '}' or ']') reads as
//     null, and a null where an object or array ended early makes that whole object or array null.
// Numbers: a word of only an optional '-' and digits is an Integer (int64); one with a '.' or an exponent is
// a Double (1e5 is 100000.0). An integer beyond the int64 range reads as the Double it denotes; a Double
// beyond the double range reads as an infinity (or 0.0 when it is too small). A number word that does not
// parse (12abc) reads as 0 (or 0.0 when it has a '.'). Text is UTF-8. \u escapes are UTF-16 code units: a
// surrogate pair becomes one character, a lone surrogate becomes U+FFFD; a byte that is not valid UTF-8
// inside a string becomes U+FFFD as well.
//
// Errors:
//   - Deserialize throws JsonParseError when a \u escape is not four hexadecimal digits or runs past the
//     end of the text, when objects and arrays nest deeper than kMaxDepth, or when the text is longer than
//     kMaxDocumentSize bytes. Everything else malformed reads leniently, as above (an empty text reads as
//     null).
//   - TryDeserialize never throws for bad input: it returns the value, or an error text (and a null value)
//     when Deserialize would throw or when the text is not plain JSON, which is whenever the reader applied
//     any of its leniencies: a missing, leading, repeated or trailing comma, text after the document, a
//     number with a leading zero or a bare '.', a number beyond the double range, an unknown escape, a raw
//     control character, a byte that is not UTF-8 or a lone surrogate replaced by U+FFFD, or a malformed
//     part read as null or 0 (an empty document included). Callers that merge a received document use it so
//     that a damaged document is refused whole instead of merged in part. The document "null" is a success
//     with a null value.
//
// Writing: numbers are written so that reading gives the same value back. Integers are decimal digits; a
// Float or Double is written with the shortest digits that read back exactly and always with a '.'
// (10000000.0, 1.5e+300, 1.0e-05), so it reads back as a Double; NaN and infinities are written as null, so a
// document always stays readable. Strings escape '"', '\\' and the short escapes \b \t \n \f \r, and every
// other UTF-16 code unit outside 32..126 as \u with four lower-case hex digits ('/' is not escaped);
// characters beyond the basic plane are written as two escaped units. An unsigned integer above the int64
// range reads back as a Double. A Decimal is written with all its digits (1.50) and reads back as the Double
// (or, without a '.', the Integer) it denotes.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "progress/json_value.h"

namespace trackway {

// A document that cannot be read: a bad \u escape, nesting too deep, or a text too long.
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Result of JsonCodec::TryDeserialize: the value when error is empty, else a null value and the reason.
struct JsonParseResult {
  JsonValue value;
  std::string error;

  bool ok() const { return error.empty(); }
};

class JsonCodec {
 public:
  static constexpr std::size_t kMaxDepth = 512;
  static constexpr std::size_t kMaxDocumentSize = 16u * 1024u * 1024u;

  // The value of the first value in the text (see the reading rules above); an empty text reads as null.
  static JsonValue Deserialize(std::string_view text);
  // Strict form for callers that must not act on a damaged document; never throws JsonParseError.
  static JsonParseResult TryDeserialize(std::string_view text);
  // Compact JSON text of the value.
  static std::string Serialize(const JsonValue& value);
};

}  // namespace trackway
