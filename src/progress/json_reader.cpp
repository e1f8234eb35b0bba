/*
 * Turns JSON text into a JsonValue in one forward pass with one token of lookahead. The two
 * JsonCodec functions build a reader for the text and call Parse; NextToken classifies what comes
 * next, ParseInto picks the routine for it, and objects and arrays come back to ParseInto for
 * their members. All of them share the cursor position_, so it matters which tokens NextToken has
 * already consumed and which it leaves for the routine that reads them. Leniencies do not stop the
 * pass: the first one is kept in problem_, which TryDeserialize turns into a refusal and
 * Deserialize ignores.
 */
#include "progress/json_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/text/utf.h"
#include "progress/json_codec.h"
#include "progress/json_scanner.h"

namespace trackway {

namespace {

using json_scan::kReplacementCharacter;
using json_scan::kStringSpecials;
using json_scan::PlainRunEnd;
using json_scan::StringSpecialBits;

constexpr bool IsWhitespace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes that end a word or a number. Everything else stays part of the word, so 12abc is judged as
// one malformed number and not as 12 followed by abc.
constexpr std::array<bool, 256> MakeWordBreaks() {
  std::array<bool, 256> breaks{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '{', '}', '[', ']', ',', ':', '"'}) {
    breaks[c] = true;
  }
  return breaks;
}
constexpr std::array<bool, 256> kWordBreaks = MakeWordBreaks();

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A printable excerpt of the text for error messages.
std::string Excerpt(std::string_view text) {
  constexpr std::size_t kMaxExcerpt = 24;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMaxExcerpt; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A character of several bytes shows as one '?' per byte, which keeps the message plain ASCII
    // wherever the excerpt is cut.
    out += (c >= 32 && c <= 126) ? static_cast<char>(c) : '?';
  }
  if (text.size() > kMaxExcerpt) {
    out += "...";
  }
  return out;
}

// Checks the real-number form: optional '-', digits with at most one '.', at least one digit, then optionally
// an exponent 'e' or 'E' with an optional sign and at least one digit. Nothing else.
bool IsRealSyntax(std::string_view word) {
  std::size_t i = 0;
  if (i < word.size() && word[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < word.size() && IsDigit(word[i])) ++i, ++digits;
  if (i < word.size() && word[i] == '.') {
    ++i;
    while (i < word.size() && IsDigit(word[i])) ++i, ++digits;
  }
  // The count covers both sides of the '.', so "1." and "-.5" pass while "-" and "-." fail.
  if (digits == 0) return false;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < word.size() && IsDigit(word[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  // Leftover characters fail the word: in "1.2.3" the scan stops at the second '.', before the
  // end.
  return i == word.size();
}

// Whether the word is a number in JSON's own form: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool IsJsonNumber(std::string_view word) {
  std::size_t i = 0;
  const std::size_t n = word.size();
  if (i < n && word[i] == '-') ++i;
  if (i >= n || !IsDigit(word[i])) return false;
  // A leading zero has to stand alone. For "01" the scan stops behind the 0, and the final
  // comparison with the length rejects the word.
  if (word[i] == '0') {
    ++i;
  } else {
    while (i < n && IsDigit(word[i])) ++i;
  }
  if (i < n && word[i] == '.') {
    ++i;
    if (i >= n || !IsDigit(word[i])) return false;
    while (i < n && IsDigit(word[i])) ++i;
  }
  if (i < n && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
    if (i >= n || !IsDigit(word[i])) return false;
    while (i < n && IsDigit(word[i])) ++i;
  }
  return i == n;
}

// For a number word the reader accepts: why it is not in JSON's own form (a leading zero, or a '.' without a
// digit on both sides), or nullptr when it is.
const char* NonJsonNumberForm(std::string_view word) {
  // The word must not be empty, as its first byte is read unchecked; the callers pass number
  // words, which hold at least a '-' or a digit.
  std::size_t i = word[0] == '-' ? 1 : 0;
  if (i + 1 < word.size() && word[i] == '0' && IsDigit(word[i + 1])) {
    return "leading zero";
  }
  const std::size_t point = word.find('.');
  // In "-.5" the byte before the '.' is the sign and in "1.e5" the byte after it is the 'e';
  // neither is a digit, so both are reported.
  if (point != std::string_view::npos &&
      (point == 0 || !IsDigit(word[point - 1]) || point + 1 >= word.size() || !IsDigit(word[point + 1]))) {
    return "'.' without a digit on both sides";
  }
  return nullptr;
}

// For a well-formed real whose value lies beyond the double range: true when it is too large (rather than too
// small), judged from the decimal exponent of its first significant digit.
bool IsOverflow(std::string_view word) {
  // For "123.4e400" three integer digits with the first one significant give magnitude 2, and 2 +
  // 400 is above zero: too large. For "0.001e-400" the first significant digit is the third of the
  // fraction, so -3 - 400 is below zero: too small. The sign of the sum is enough because the
  // caller already knows that the value is out of range.
  std::size_t i = word[0] == '-' ? 1 : 0;
  std::int64_t magnitude = 0;  // decimal exponent of the first non-zero digit, before the written exponent
  std::int64_t integerDigits = 0;
  std::int64_t firstInInteger = -1;
  bool inFraction = false;
  bool foundInFraction = false;
  std::int64_t fractionDigits = 0;
  for (; i < word.size() && word[i] != 'e' && word[i] != 'E'; ++i) {
    if (word[i] == '.') {
      inFraction = true;
    } else if (!inFraction) {
      // Leading zeros do not count towards the size: "0012" has its first significant digit at
      // index 2 of 4, which gives a magnitude of 4 - 2 - 1 = 1, as for 12.
      if (firstInInteger < 0 && word[i] != '0') firstInInteger = integerDigits;
      ++integerDigits;
    } else {
      ++fractionDigits;
      if (firstInInteger < 0 && !foundInFraction && word[i] != '0') {
        foundInFraction = true;
        magnitude = -fractionDigits;
      }
    }
  }
  if (firstInInteger >= 0) {
    magnitude = integerDigits - firstInInteger - 1;
  }
  std::int64_t exponent = 0;
  bool negative = false;
  if (i < word.size()) {
    ++i;  // 'e' or 'E'
    // Reading on without a bounds check relies on IsRealSyntax having found at least one exponent
    // digit.
    if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
    for (; i < word.size(); ++i) {
      // Further digits are dropped once the exponent reaches 1'000'000'000, which keeps the int64
      // from overflowing. The sign of the result stays right, because a word inside a document of
      // at most 16 MiB cannot have enough digits to outweigh such an exponent.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (word[i] - '0');
    }
  }
  return magnitude + (negative ? -exponent : exponent) > 0;
}

// Reads a well-formed real as a double; values beyond the range become an infinity or zero of their sign.
bool ParseReal(std::string_view word, double& out) {
  // The form is checked first because std::from_chars for a double also accepts spellings such as
  // -inf and nan, which are not numbers here.
  if (!IsRealSyntax(word)) {
    return false;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // On this error std::from_chars leaves value unchanged, so the result is made here: -1e999
  // becomes negative infinity and -1e-999 becomes -0.0.
  if (error == std::errc::result_out_of_range) {
    const bool negative = word[0] == '-';
    value = IsOverflow(word) ? HUGE_VAL : 0.0;
    out = negative ? -value : value;
    return true;
  }
  if (error != std::errc() || end != word.data() + word.size()) {
    return false;
  }
  out = value;
  return true;
}

// The token a byte starts; End for every byte that starts a word (true, false, null or an unrecognised one).
constexpr std::array<JsonReader::Token, 256> MakeFirstByteTokens() {
  using Token = JsonReader::Token;
  std::array<Token, 256> tokens{};
  tokens.fill(Token::End);
  tokens[','] = Token::Comma;
  tokens[':'] = Token::Colon;
  tokens['['] = Token::ArrayOpen;
  tokens[']'] = Token::ArrayClose;
  tokens['{'] = Token::ObjectOpen;
  tokens['}'] = Token::ObjectClose;
  tokens['"'] = Token::String;
  // '+' and '.' get no entry, so +1 and .5 are unrecognised words that read as null, while -.5 is
  // read as a number.
  tokens['-'] = Token::Number;
  for (unsigned char c = '0'; c <= '9'; ++c) {
    tokens[c] = Token::Number;
  }
  return tokens;
}
constexpr std::array<JsonReader::Token, 256> kFirstByteTokens = MakeFirstByteTokens();

const char* TokenText(JsonReader::Token token) {
  switch (token) {
    case JsonReader::Token::ObjectOpen: return "'{'";
    case JsonReader::Token::ObjectClose: return "'}'";
    case JsonReader::Token::ArrayOpen: return "'['";
    case JsonReader::Token::ArrayClose: return "']'";
    case JsonReader::Token::Colon: return "':'";
    case JsonReader::Token::Comma: return "','";
    default: return "token";
  }
}

}  // namespace

// JsonCodec's reading operations live beside the reader, so that the reader is compiled (and inlined) with
// its one caller.
JsonValue JsonCodec::Deserialize(std::string_view text) {
  // problem() is not looked at here, so lenient readings pass silently; only a JsonParseError
  // stops the caller.
  JsonReader reader(text);
  return reader.Parse();
}

// The text is read to its end even after a problem was noted, so an exception thrown later
// replaces the noted problem as the error text. Exceptions other than JsonParseError, such as a
// failed allocation, pass through to the caller.
JsonParseResult JsonCodec::TryDeserialize(std::string_view text) {
  try {
    JsonReader reader(text);
    JsonValue value = reader.Parse();
    if (!reader.problem().empty()) {
      return {JsonValue(), reader.problem()};
    }
    return {std::move(value), std::string()};
  } catch (const JsonParseError& error) {
    return {JsonValue(), error.what()};
  }
}

JsonValue JsonReader::Parse() {
  // Checked before any reading; the exponent cap in IsOverflow and the 32-bit sizes in KeepSize
  // also rely on this limit.
  if (text_.size() > JsonCodec::kMaxDocumentSize) {
    throw JsonParseError(fmt::format("JSON document of {} bytes is longer than the limit of {} bytes",
                                     text_.size(), JsonCodec::kMaxDocumentSize));
  }
  const Token token = NextToken();
  // Token::End stands for the end of the text and for an unrecognised word alike. Only a
  // tokenStart_ at the end of the text means that the document is empty; a word goes on to
  // ParseByToken, which notes it and gives null.
  if (token == Token::End && tokenStart_ >= text_.size()) {
    NoteProblem("empty document", tokenStart_);
    return JsonValue();
  }
  JsonValue value = ParseByToken(token);
  // Whitespace behind the value is allowed and must be skipped first, or a final newline would
  // count as text after the document.
  SkipWhitespace();
  if (position_ < text_.size()) {
    NoteProblem("text after the document", position_);
  }
  return value;
}

// Bytes come back as 0 to 255, so -1 for the end of the text cannot be mistaken for one of them.
int JsonReader::Peek() const {
  return position_ < text_.size() ? static_cast<unsigned char>(text_[position_]) : -1;
}

int JsonReader::Read() {
  if (position_ >= text_.size()) {
    return -1;
  }
  return static_cast<unsigned char>(text_[position_++]);
}

void JsonReader::SkipWhitespace() {
  while (position_ < text_.size() && IsWhitespace(static_cast<unsigned char>(text_[position_]))) {
    ++position_;
  }
}

std::string_view JsonReader::ReadWord() {
  const std::size_t start = position_;
  while (position_ < text_.size() && !kWordBreaks[static_cast<unsigned char>(text_[position_])]) {
    ++position_;
  }
  return text_.substr(start, position_ - start);
}

// Commas, closing brackets and words are consumed here. Opening brackets, ':', quotes and numbers
// stay in place, and the routine that handles them reads their first byte itself. tokenStart_ is
// set to the first byte behind the whitespace and serves as the offset in messages.
JsonReader::Token JsonReader::NextToken() {
  SkipWhitespace();
  tokenStart_ = position_;
  if (position_ >= text_.size()) {
    return Token::End;
  }
  const Token token = kFirstByteTokens[static_cast<unsigned char>(text_[position_])];
  if (token == Token::Comma || token == Token::ArrayClose || token == Token::ObjectClose) {
    ++position_;  // the closing and separating tokens are consumed, the others are not
    return token;
  }
  if (token != Token::End) {
    return token;
  }
  // The first byte is not a word break here, so the word has at least one byte and the cursor
  // moves on. The comparison takes the whole word: nullx is not null.
  const std::string_view word = ReadWord();
  if (word == "false") return Token::False;
  if (word == "true") return Token::True;
  if (word == "null") return Token::Null;
  return Token::End;
}

void JsonReader::NoteProblem(std::string_view what, std::size_t offset) {
  // The first problem wins, since later ones are often just consequences of it.
  if (problem_.empty()) {
    problem_ = fmt::format("{} at offset {}", what, offset);
  }
}

void JsonReader::NoteUnexpected(Token token) {
  // For an unrecognised word NextToken has left the cursor behind it, so the span from tokenStart_
  // to position_ is the word itself.
  if (token != Token::End) {
    NoteProblem(fmt::format("unexpected {}", TokenText(token)), tokenStart_);
  } else if (tokenStart_ >= text_.size()) {
    NoteProblem("unexpected end of text", tokenStart_);
  } else {
    NoteProblem(
        fmt::format("unrecognised word '{}'", Excerpt(text_.substr(tokenStart_, position_ - tokenStart_))),
        tokenStart_);
  }
}

// Bounds the recursion of ParseObject and ParseArray: 512 open levels are accepted and the next
// one throws. The count goes up only after the check, so a throwing constructor, whose destructor
// does not run, leaves depth_ correct.
JsonReader::NestingScope::NestingScope(JsonReader& parser) : parser_(parser) {
  if (parser_.depth_ >= JsonCodec::kMaxDepth) {
    throw JsonParseError(fmt::format("JSON nesting deeper than {} levels at offset {}", JsonCodec::kMaxDepth,
                                     parser_.position_));
  }
  ++parser_.depth_;
}

JsonReader::NestingScope::~NestingScope() { --parser_.depth_; }

// Must be called inside a NestingScope, so that depth_ is the level of the container being read, 1
// for the outermost. A level without a finished container gives 0, and nothing is reserved.
std::size_t JsonReader::SizeHint(std::vector<std::uint32_t>& hints) const {
  return depth_ < hints.size() ? hints[depth_] : 0;
}

template <typename Elements>
void JsonReader::KeepSize(std::vector<std::uint32_t>& hints, Elements& elements) {
  if (hints.size() <= depth_) {
    hints.resize(depth_ + 1);
  }
  hints[depth_] = static_cast<std::uint32_t>(elements.size());
  // A guess far above the size read gives its room back.
  if (elements.capacity() > elements.size() + elements.size() / 2 + 4) {
    elements.shrink_to_fit();
  }
}

// Only records problems and does not change what is read. In [1,,2] the second comma finds
// afterValue already cleared and is noted as unexpected; in [1 2] the 2 finds it still set, so a
// comma is missing; in [1,] the bracket finds afterComma set and reports the offset of that comma.
void JsonReader::NoteSeparator(Token token, Token close, Separation& separation) {
  if (token == Token::Comma) {
    if (!separation.afterValue) {
      NoteProblem("unexpected ','", tokenStart_);
    }
    separation.afterValue = false;
    separation.afterComma = true;
    separation.commaOffset = tokenStart_;
    return;
  }
  if (token == close) {
    if (separation.afterComma) {
      NoteProblem("trailing ','", separation.commaOffset);
    }
    return;
  }
  if (separation.afterValue) {
    NoteProblem("missing ','", tokenStart_);
  }
  separation.afterValue = true;
  separation.afterComma = false;
}

JsonValue JsonReader::ParseByToken(Token token) {
  JsonValue value;
  ParseInto(token, value);
  return value;
}

// Expects out to be a fresh null value: the null token, an unexpected token and a container that
// ends early all leave it untouched, and that is how they read as null.
void JsonReader::ParseInto(Token token, JsonValue& out) {
  switch (token) {
    case Token::String: ParseString(out.EmplaceString()); return;
    case Token::Number: out = ParseNumber(); return;
    case Token::True: out = true; return;
    case Token::False: out = false; return;
    case Token::Null: return;
    case Token::ObjectOpen: ParseObject(out); return;
    case Token::ArrayOpen: ParseArray(out); return;
    default: NoteUnexpected(token); return;
  }
}

void JsonReader::ParseObject(JsonValue& out) {
  const NestingScope nesting(*this);
  Read();  // '{'
  Separation separation;
  // Built in place, with room for as many entries as the last object read at this depth had.
  std::vector<JsonDictionary::Entry> entries;
  entries.reserve(SizeHint(objectSizes_));
  for (;;) {
    const Token token = NextToken();
    // out has not been touched yet, so leaving here drops the entries read so far and the whole
    // object is null. This covers an unrecognised word in key position as well as the end of the
    // text.
    if (token == Token::End) {
      NoteUnexpected(token);
      return;
    }
    NoteSeparator(token, Token::ObjectClose, separation);
    if (token == Token::ObjectClose) {
      break;
    }
    if (token == Token::Comma) {
      continue;
    }
    // Any other token starts an entry; its first character is taken as the key's opening quote.
    if (token != Token::String) {
      NoteProblem("object key is not a string", tokenStart_);
    }
    // The reference stays valid while the value is read, because nested containers fill vectors of
    // their own.
    JsonDictionary::Entry& entry = entries.emplace_back();
    ParseString(entry.first);
    SkipWhitespace();
    // When ':' is next, Peek ends the test and the ':' is left for the Read below. Otherwise
    // NextToken moves past whatever is there and sets tokenStart_ for the message.
    if (Peek() != ':' && NextToken() != Token::Colon) {
      NoteProblem("missing ':' after object key", tokenStart_);
      return;
    }
    Read();  // ':'
    // A comma or closing bracket here has been consumed and stands as a null value: {"a":,"b":1}
    // reads as a null under "a", then goes on with "b".
    ParseInto(NextToken(), entry.second);
  }
  // Has to come before the move, as it reads the number of entries and may shrink the vector.
  // Repeated keys are still among the entries handed to Assign.
  KeepSize(objectSizes_, entries);
  out.EmplaceDictionary().Assign(std::move(entries));
}

void JsonReader::ParseArray(JsonValue& out) {
  const NestingScope nesting(*this);
  Read();  // '['
  Separation separation;
  // Built in place, with room for as many elements as the last array read at this depth had.
  JsonList values;
  values.reserve(SizeHint(arraySizes_));
  for (;;) {
    const Token token = NextToken();
    // As in ParseObject, leaving before out is set makes the whole array null: [1,foo,2] is not
    // kept as a partial list.
    if (token == Token::End) {
      NoteUnexpected(token);
      return;
    }
    if (token == Token::Colon) {
      // A ':' where a value belongs: consume it (so the reader moves on) and keep a null in its place.
      NoteUnexpected(token);
      Read();
      values.emplace_back();
      // The null counts as an element for the separator checks; [1:2] reads as 1, null, 2.
      separation.afterValue = true;
      separation.afterComma = false;
      continue;
    }
    NoteSeparator(token, Token::ArrayClose, separation);
    if (token == Token::Comma) {
      continue;
    }
    if (token == Token::ArrayClose) {
      break;
    }
    // A stray '}' arrives here too; NextToken has consumed it, so the new element stays null and
    // the loop still moves forward.
    ParseInto(token, values.emplace_back());
  }
  KeepSize(arraySizes_, values);
  out.EmplaceList() = std::move(values);
}

char32_t JsonReader::ReadHexUnit() {
  const std::size_t start = position_;
  if (text_.size() - position_ < 4) {
    throw JsonParseError(fmt::format("\\u escape runs past the end of the text at offset {}", start));
  }
  char32_t unit = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexValue(text_[position_ + static_cast<std::size_t>(i)]);
    if (digit < 0) {
      throw JsonParseError(fmt::format("\\u escape '{}' is not hexadecimal at offset {}",
                                       Excerpt(text_.substr(start, 4)), start));
    }
    // Each digit shifts the earlier ones up by four bits: 20ac goes through 0x2, 0x20 and 0x20a to
    // 0x20ac.
    unit = unit << 4 | static_cast<char32_t>(digit);
  }
  position_ += 4;
  return unit;
}

void JsonReader::ReadUnicodeEscape(std::string& out) {
  std::size_t escapeStart = position_ - 2;  // the backslash
  char32_t unit = ReadHexUnit();
  for (;;) {
    if (IsHighSurrogate(unit)) {
      // Pairs only with a low surrogate escape right behind it.
      if (text_.substr(position_, 2) == "\\u") {
        position_ += 2;
        const char32_t next = ReadHexUnit();
        if (IsLowSurrogate(next)) {
          Utf::AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
          return;
        }
        NoteProblem("lone surrogate escape replaced by U+FFFD", escapeStart);
        Utf::AppendCodePoint(out, kReplacementCharacter);
        escapeStart = position_ - 6;
        unit = next;
        continue;
      }
      NoteProblem("lone surrogate escape replaced by U+FFFD", escapeStart);
      Utf::AppendCodePoint(out, kReplacementCharacter);
      return;
    }
    if (IsLowSurrogate(unit)) {
      NoteProblem("lone surrogate escape replaced by U+FFFD", escapeStart);
      unit = kReplacementCharacter;
    }
    Utf::AppendCodePoint(out, unit);
    return;
  }
}

void JsonReader::ReadRawCharacter(std::string& out) {
  char32_t codePoint = 0;
  const std::size_t length = Utf::DecodeCodePoint(text_.substr(position_), codePoint);
  // Skipping just one byte lets reading resume at the next one, so a valid character or the
  // closing quote behind a bad byte is not lost.
  if (length == 0) {
    NoteProblem("byte that is not UTF-8 replaced by U+FFFD", position_);
    Utf::AppendCodePoint(out, kReplacementCharacter);
    ++position_;
    return;
  }
  out.append(text_.substr(position_, length));
  position_ += length;
}

// Appends to out without clearing it, so callers pass an empty string. An unterminated string
// keeps the text read up to that point.
void JsonReader::ParseString(std::string& out) {
  const std::size_t start = position_;
  Read();  // the opening character, whatever it is
  for (;;) {
    const std::size_t run = position_;
    // Copies ordinary bytes in bulk. The scan must stop at quotes, backslashes, control characters
    // and bytes from 0x80 up, and at nothing else, because the code below takes whatever is left
    // after its other tests for a backslash.
    position_ = PlainRunEnd<StringSpecialBits>(text_, position_, kStringSpecials);
    out.append(text_.substr(run, position_ - run));
    const int c = Read();
    // Tested first, since -1 would also pass the control character test below.
    if (c == -1) {
      NoteProblem("unterminated string", start);
      return;
    }
    if (c == '"') {
      return;
    }
    if (c >= 0x80) {
      // Steps back so that the decoder sees the character from its first byte.
      --position_;
      ReadRawCharacter(out);
      continue;
    }
    if (c < 0x20) {
      NoteProblem("control character in a string", position_ - 1);
      out += static_cast<char>(c);
      continue;
    }
    // A backslash.
    const int escaped = Read();
    switch (escaped) {
      case -1: NoteProblem("unterminated string", start); return;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': ReadUnicodeEscape(out); break;
      default:
        // An unknown escape: the backslash and the whole character behind it are dropped.
        NoteProblem("unknown escape", position_ - 2);
        // Read took only the first byte of a longer character. Without skipping the rest, its
        // remaining bytes would be read as raw text and turn into U+FFFD.
        if (escaped >= 0x80) {
          --position_;
          char32_t ignored = 0;
          const std::size_t length = Utf::DecodeCodePoint(text_.substr(position_), ignored);
          position_ += length == 0 ? 1 : length;
        }
        break;
    }
  }
}

void JsonReader::NoteNumberForm(std::string_view word, std::size_t start) {
  if (const char* reason = NonJsonNumberForm(word)) {
    NoteProblem(fmt::format("number '{}' has a {}", Excerpt(word), reason), start);
  }
}

JsonValue JsonReader::ReadReal(std::string_view word, std::size_t start) {
  double real = 0.0;
  // Null tells ParseNumber that the word is not a real at all; a word that parses gives a number,
  // even when it is out of range.
  if (!ParseReal(word, real)) {
    return JsonValue();
  }
  NoteNumberForm(word, start);
  if (std::isinf(real)) {
    NoteProblem(fmt::format("number '{}' is beyond the double range", Excerpt(word)), start);
  }
  return real;
}

// Expects the cursor on a '-' or a digit, as NextToken leaves it for a Number token.
JsonValue JsonReader::ParseNumber() {
  const std::size_t start = position_;
  // Most numbers are short integers: read their digits in the same pass that finds their end.
  {
    std::size_t i = start;
    const bool negative = text_[i] == '-';
    i += negative ? 1 : 0;
    const std::size_t digitsStart = i;
    std::int64_t value = 0;
    // Eighteen digits reach at most 999'999'999'999'999'999, which fits an int64, so the sum needs
    // no overflow check. A nineteenth digit is not a word break and sends the number to the slower
    // path below, with position_ still at its start.
    while (i < text_.size() && IsDigit(text_[i]) && i - digitsStart < 18) {
      value = value * 10 + (text_[i] - '0');
      ++i;
    }
    const std::size_t digits = i - digitsStart;
    if (digits > 0 && (i >= text_.size() || kWordBreaks[static_cast<unsigned char>(text_[i])])) {
      position_ = i;
      if (digits > 1 && text_[digitsStart] == '0') {
        NoteNumberForm(text_.substr(start, i - start), start);
      }
      return negative ? -value : value;
    }
  }
  bool real = false;  // a '.' or an exponent
  while (position_ < text_.size()) {
    const auto c = static_cast<unsigned char>(text_[position_]);
    if (kWordBreaks[c]) {
      break;
    }
    real = real || c == '.' || c == 'e' || c == 'E';
    ++position_;
  }
  const std::string_view word = text_.substr(start, position_ - start);
  const char* const first = word.data();
  const char* const last = word.data() + word.size();
  if (!real) {
    std::int64_t integer = 0;
    const auto [end, error] = std::from_chars(first, last, integer);
    // std::from_chars passes over all the digits even when the value does not fit, so this also
    // holds for an integer that is too large: 9223372036854775808 goes on to ReadReal and becomes
    // a Double.
    if (end == last) {
      if (error == std::errc()) {
        NoteNumberForm(word, start);
        return integer;
      }
      if (error == std::errc::result_out_of_range) {
        JsonValue real = ReadReal(word, start);
        if (!real.isNull()) {
          return real;  // beyond the int64 range: the double it denotes
        }
      }
    }
    NoteProblem(fmt::format("malformed number '{}'", Excerpt(word)), start);
    return std::int64_t{0};
  }
  // The common case skips the form checks. 1e999 has JSON's form too, but std::from_chars reports
  // it out of range, so it falls through to ReadReal, which notes the infinity.
  if (IsJsonNumber(word)) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc() && end == last) {
      return value;  // plain JSON in the double range: nothing to note
    }
  }
  if (JsonValue real = ReadReal(word, start); !real.isNull()) {
    return real;
  }
  NoteProblem(fmt::format("malformed number '{}'", Excerpt(word)), start);
  // The kind of zero depends on the '.' alone: 1.5x gives the Double 0.0, while 1e5x gives the
  // Integer 0 despite its exponent.
  return word.find('.') == std::string_view::npos ? JsonValue(std::int64_t{0}) : JsonValue(0.0);
}

}  // namespace trackway
