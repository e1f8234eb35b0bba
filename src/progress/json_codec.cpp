#include "progress/json_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <system_error>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "platform/text/utf.h"

namespace trackway {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsWhitespace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr std::array<bool, 256> MakeWordBreaks() {
  std::array<bool, 256> breaks{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '{', '}', '[', ']', ',', ':', '"'}) {
    breaks[c] = true;
  }
  return breaks;
}
constexpr std::array<bool, 256> kWordBreaks = MakeWordBreaks();

// Bytes that end a plain run inside a string: the closing quote, a backslash, controls and every byte of a
// multi-byte character.
constexpr std::array<bool, 256> MakeStringSpecials() {
  std::array<bool, 256> specials{};
  for (int c = 0; c < 256; ++c) {
    specials[static_cast<std::size_t>(c)] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
  }
  return specials;
}
constexpr std::array<bool, 256> kStringSpecials = MakeStringSpecials();

// Bytes a written string cannot carry as they are: controls, '"', '\\', DEL and every byte of a multi-byte
// character.
constexpr std::array<bool, 256> MakeEscapedBytes() {
  std::array<bool, 256> escaped{};
  for (int c = 0; c < 256; ++c) {
    escaped[static_cast<std::size_t>(c)] = c < 32 || c > 126 || c == '"' || c == '\\';
  }
  return escaped;
}
constexpr std::array<bool, 256> kEscapedBytes = MakeEscapedBytes();

// Eight bytes at a time, for the long plain runs of strings.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t LoadEight(const char* bytes) {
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

// The word tests agree with the byte tables for every byte in every place of a plain word, and find the
// first marked byte behind plain ones.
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
static_assert(WordTestsMatchTables());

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
  if (digits == 0) return false;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < word.size() && IsDigit(word[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == word.size();
}

// Whether the word is a number in JSON's own form: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool IsJsonNumber(std::string_view word) {
  std::size_t i = 0;
  const std::size_t n = word.size();
  if (i < n && word[i] == '-') ++i;
  if (i >= n || !IsDigit(word[i])) return false;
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
  std::size_t i = word[0] == '-' ? 1 : 0;
  if (i + 1 < word.size() && word[i] == '0' && IsDigit(word[i + 1])) {
    return "leading zero";
  }
  const std::size_t point = word.find('.');
  if (point != std::string_view::npos &&
      (point == 0 || !IsDigit(word[point - 1]) || point + 1 >= word.size() || !IsDigit(word[point + 1]))) {
    return "'.' without a digit on both sides";
  }
  return nullptr;
}

// For a well-formed real whose value lies beyond the double range: true when it is too large (rather than too
// small), judged from the decimal exponent of its first significant digit.
bool IsOverflow(std::string_view word) {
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
    if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
    for (; i < word.size(); ++i) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (word[i] - '0');
    }
  }
  return magnitude + (negative ? -exponent : exponent) > 0;
}

// Reads a well-formed real as a double; values beyond the range become an infinity or zero of their sign.
bool ParseReal(std::string_view word, double& out) {
  if (!IsRealSyntax(word)) {
    return false;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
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
constexpr std::array<JsonCodec::Token, 256> MakeFirstByteTokens() {
  using Token = JsonCodec::Token;
  std::array<Token, 256> tokens{};
  tokens.fill(Token::End);
  tokens[','] = Token::Comma;
  tokens[':'] = Token::Colon;
  tokens['['] = Token::ArrayOpen;
  tokens[']'] = Token::ArrayClose;
  tokens['{'] = Token::ObjectOpen;
  tokens['}'] = Token::ObjectClose;
  tokens['"'] = Token::String;
  tokens['-'] = Token::Number;
  for (unsigned char c = '0'; c <= '9'; ++c) {
    tokens[c] = Token::Number;
  }
  return tokens;
}
constexpr std::array<JsonCodec::Token, 256> kFirstByteTokens = MakeFirstByteTokens();

const char* TokenText(JsonCodec::Token token) {
  switch (token) {
    case JsonCodec::Token::ObjectOpen: return "'{'";
    case JsonCodec::Token::ObjectClose: return "'}'";
    case JsonCodec::Token::ArrayOpen: return "'['";
    case JsonCodec::Token::ArrayClose: return "']'";
    case JsonCodec::Token::Colon: return "':'";
    case JsonCodec::Token::Comma: return "','";
    default: return "token";
  }
}

}  // namespace

// ---- JsonCodec
// --------------------------------------------------------------------------------------------------

JsonValue JsonCodec::Deserialize(std::string_view text) {
  Parser parser(text);
  return parser.Parse();
}

JsonParseResult JsonCodec::TryDeserialize(std::string_view text) {
  try {
    Parser parser(text);
    JsonValue value = parser.Parse();
    if (!parser.problem().empty()) {
      return {JsonValue(), parser.problem()};
    }
    return {std::move(value), std::string()};
  } catch (const JsonParseError& error) {
    return {JsonValue(), error.what()};
  }
}

std::string JsonCodec::Serialize(const JsonValue& value) {
  Serializer serializer;
  serializer.SerializeValue(value);
  return serializer.TakeText();
}

// ---- Parser
// -----------------------------------------------------------------------------------------------------

JsonValue JsonCodec::Parser::Parse() {
  if (text_.size() > kMaxDocumentSize) {
    throw JsonParseError(fmt::format("JSON document of {} bytes is longer than the limit of {} bytes",
                                     text_.size(), kMaxDocumentSize));
  }
  const Token token = NextToken();
  if (token == Token::End && tokenStart_ >= text_.size()) {
    NoteProblem("empty document", tokenStart_);
    return JsonValue();
  }
  JsonValue value = ParseByToken(token);
  SkipWhitespace();
  if (position_ < text_.size()) {
    NoteProblem("text after the document", position_);
  }
  return value;
}

int JsonCodec::Parser::Peek() const {
  return position_ < text_.size() ? static_cast<unsigned char>(text_[position_]) : -1;
}

int JsonCodec::Parser::Read() {
  if (position_ >= text_.size()) {
    return -1;
  }
  return static_cast<unsigned char>(text_[position_++]);
}

void JsonCodec::Parser::SkipWhitespace() {
  while (position_ < text_.size() && IsWhitespace(static_cast<unsigned char>(text_[position_]))) {
    ++position_;
  }
}

std::string_view JsonCodec::Parser::ReadWord() {
  const std::size_t start = position_;
  while (position_ < text_.size() && !kWordBreaks[static_cast<unsigned char>(text_[position_])]) {
    ++position_;
  }
  return text_.substr(start, position_ - start);
}

JsonCodec::Token JsonCodec::Parser::NextToken() {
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
  const std::string_view word = ReadWord();
  if (word == "false") return Token::False;
  if (word == "true") return Token::True;
  if (word == "null") return Token::Null;
  return Token::End;
}

void JsonCodec::Parser::NoteProblem(std::string_view what, std::size_t offset) {
  if (problem_.empty()) {
    problem_ = fmt::format("{} at offset {}", what, offset);
  }
}

void JsonCodec::Parser::NoteUnexpected(Token token) {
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

JsonCodec::Parser::NestingScope::NestingScope(Parser& parser) : parser_(parser) {
  if (parser_.depth_ >= kMaxDepth) {
    throw JsonParseError(
        fmt::format("JSON nesting deeper than {} levels at offset {}", kMaxDepth, parser_.position_));
  }
  ++parser_.depth_;
}

JsonCodec::Parser::NestingScope::~NestingScope() { --parser_.depth_; }

std::size_t JsonCodec::Parser::SizeHint(std::vector<std::uint32_t>& hints) const {
  return depth_ < hints.size() ? hints[depth_] : 0;
}

template <typename Elements>
void JsonCodec::Parser::KeepSize(std::vector<std::uint32_t>& hints, Elements& elements) {
  if (hints.size() <= depth_) {
    hints.resize(depth_ + 1);
  }
  hints[depth_] = static_cast<std::uint32_t>(elements.size());
  // A guess far above the size read gives its room back.
  if (elements.capacity() > elements.size() + elements.size() / 2 + 4) {
    elements.shrink_to_fit();
  }
}

void JsonCodec::Parser::NoteSeparator(Token token, Token close, Separation& separation) {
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

JsonValue JsonCodec::Parser::ParseByToken(Token token) {
  JsonValue value;
  ParseInto(token, value);
  return value;
}

void JsonCodec::Parser::ParseInto(Token token, JsonValue& out) {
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

void JsonCodec::Parser::ParseObject(JsonValue& out) {
  const NestingScope nesting(*this);
  Read();  // '{'
  Separation separation;
  // Built in place, with room for as many entries as the last object read at this depth had.
  std::vector<JsonDictionary::Entry> entries;
  entries.reserve(SizeHint(objectSizes_));
  for (;;) {
    const Token token = NextToken();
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
    JsonDictionary::Entry& entry = entries.emplace_back();
    ParseString(entry.first);
    SkipWhitespace();
    if (Peek() != ':' && NextToken() != Token::Colon) {
      NoteProblem("missing ':' after object key", tokenStart_);
      return;
    }
    Read();  // ':'
    ParseInto(NextToken(), entry.second);
  }
  KeepSize(objectSizes_, entries);
  out.EmplaceDictionary().Assign(std::move(entries));
}

void JsonCodec::Parser::ParseArray(JsonValue& out) {
  const NestingScope nesting(*this);
  Read();  // '['
  Separation separation;
  // Built in place, with room for as many elements as the last array read at this depth had.
  JsonList values;
  values.reserve(SizeHint(arraySizes_));
  for (;;) {
    const Token token = NextToken();
    if (token == Token::End) {
      NoteUnexpected(token);
      return;
    }
    if (token == Token::Colon) {
      // A ':' where a value belongs: consume it (so the reader moves on) and keep a null in its place.
      NoteUnexpected(token);
      Read();
      values.emplace_back();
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
    ParseInto(token, values.emplace_back());
  }
  KeepSize(arraySizes_, values);
  out.EmplaceList() = std::move(values);
}

char32_t JsonCodec::Parser::ReadHexUnit() {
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
    unit = unit << 4 | static_cast<char32_t>(digit);
  }
  position_ += 4;
  return unit;
}

void JsonCodec::Parser::ReadUnicodeEscape(std::string& out) {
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

void JsonCodec::Parser::ReadRawCharacter(std::string& out) {
  char32_t codePoint = 0;
  const std::size_t length = Utf::DecodeCodePoint(text_.substr(position_), codePoint);
  if (length == 0) {
    NoteProblem("byte that is not UTF-8 replaced by U+FFFD", position_);
    Utf::AppendCodePoint(out, kReplacementCharacter);
    ++position_;
    return;
  }
  out.append(text_.substr(position_, length));
  position_ += length;
}

void JsonCodec::Parser::ParseString(std::string& out) {
  const std::size_t start = position_;
  Read();  // the opening character, whatever it is
  for (;;) {
    const std::size_t run = position_;
    position_ = PlainRunEnd<StringSpecialBits>(text_, position_, kStringSpecials);
    out.append(text_.substr(run, position_ - run));
    const int c = Read();
    if (c == -1) {
      NoteProblem("unterminated string", start);
      return;
    }
    if (c == '"') {
      return;
    }
    if (c >= 0x80) {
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

void JsonCodec::Parser::NoteNumberForm(std::string_view word, std::size_t start) {
  if (const char* reason = NonJsonNumberForm(word)) {
    NoteProblem(fmt::format("number '{}' has a {}", Excerpt(word), reason), start);
  }
}

JsonValue JsonCodec::Parser::ReadReal(std::string_view word, std::size_t start) {
  double real = 0.0;
  if (!ParseReal(word, real)) {
    return JsonValue();
  }
  NoteNumberForm(word, start);
  if (std::isinf(real)) {
    NoteProblem(fmt::format("number '{}' is beyond the double range", Excerpt(word)), start);
  }
  return real;
}

JsonValue JsonCodec::Parser::ParseNumber() {
  const std::size_t start = position_;
  // Most numbers are short integers: read their digits in the same pass that finds their end.
  {
    std::size_t i = start;
    const bool negative = text_[i] == '-';
    i += negative ? 1 : 0;
    const std::size_t digitsStart = i;
    std::int64_t value = 0;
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
  return word.find('.') == std::string_view::npos ? JsonValue(std::int64_t{0}) : JsonValue(0.0);
}

// ---- Serializer
// -------------------------------------------------------------------------------------------------

namespace {

// Gives a written real a '.', so that it reads back as a double: 1e+16 -> 1.0e+16, 10000000 -> 10000000.0.
// Writes into out, which has room for last - first + 2 bytes, and returns the end.
char* WriteReal(char* out, const char* first, const char* last) {
  const char* exponent = first;
  bool point = false;
  for (; exponent != last && *exponent != 'e'; ++exponent) {
    point = point || *exponent == '.';
  }
  out = std::copy(first, exponent, out);
  if (!point) {
    *out++ = '.';
    *out++ = '0';
  }
  return std::copy(exponent, last, out);
}

constexpr std::size_t kMaxRealText = 40;  // the longest shortest-digits text of a double, with room to spare

}  // namespace

void JsonCodec::Serializer::Grow(std::size_t count) {
  builder_.resize(std::max(builder_.size() * 2, length_ + count + 256));
}

std::string JsonCodec::Serializer::TakeText() {
  builder_.resize(length_);
  length_ = 0;
  return std::move(builder_);
}

void JsonCodec::Serializer::SerializeValue(const JsonValue& value) {
  value.Visit([this](const auto& held) {
    using T = std::decay_t<decltype(held)>;
    if constexpr (std::is_same_v<T, std::monostate>) {
      Put("null");
    } else if constexpr (std::is_same_v<T, std::string>) {
      SerializeString(held);
    } else if constexpr (std::is_same_v<T, bool>) {
      Put(held ? std::string_view("true") : std::string_view("false"));
    } else if constexpr (std::is_same_v<T, JsonList>) {
      Put('[');
      bool first = true;
      for (const JsonValue& element : held) {
        if (!first) Put(',');
        first = false;
        SerializeValue(element);
      }
      Put(']');
    } else if constexpr (std::is_same_v<T, JsonDictionary>) {
      Put('{');
      bool first = true;
      for (const auto& [key, element] : held) {
        if (!first) Put(',');
        first = false;
        SerializeString(key);
        Put(':');
        SerializeValue(element);
      }
      Put('}');
    } else if constexpr (std::is_same_v<T, char32_t>) {
      SerializeCharacter(held);
    } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
      constexpr std::size_t kMaxDigits = 21;
      char* const out = Room(kMaxDigits);
      length_ += static_cast<std::size_t>(std::to_chars(out, out + kMaxDigits, held).ptr - out);
    } else if constexpr (std::is_same_v<T, float>) {
      SerializeFloat(held);
    } else if constexpr (std::is_same_v<T, Decimal>) {
      Put(held.ToString());  // every digit, '.' before the fraction
    } else {
      static_assert(std::is_same_v<T, double>);
      SerializeDouble(held);
    }
  });
}

void JsonCodec::Serializer::PutReal(const char* first, const char* last) {
  char* const out = Room(static_cast<std::size_t>(last - first) + 2);
  length_ += static_cast<std::size_t>(WriteReal(out, first, last) - out);
}

void JsonCodec::Serializer::SerializeDouble(double value) {
  if (!std::isfinite(value)) {
    Put("null");  // JSON has no NaN or infinity; null keeps the document readable
    return;
  }
  char buffer[kMaxRealText];
  const char* const end = fmt::format_to(buffer, FMT_COMPILE("{}"), value);
  PutReal(buffer, end);
}

void JsonCodec::Serializer::SerializeFloat(float value) {
  if (!std::isfinite(value)) {
    Put("null");
    return;
  }
  // The shortest float digits; the reader reads them as a double, which narrows back to the same float for
  // all but a few values (where the double rounding goes the other way): those are written with the digits of
  // the exact double value instead.
  char buffer[kMaxRealText];
  const char* end = fmt::format_to(buffer, FMT_COMPILE("{}"), value);
  double back = 0.0;
  std::from_chars(buffer, end, back);
  if (static_cast<float>(back) != value) {
    end = fmt::format_to(buffer, FMT_COMPILE("{}"), static_cast<double>(value));
  }
  PutReal(buffer, end);
}

void JsonCodec::Serializer::AppendEscapedUnit(char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  char* const out = Room(6);
  out[0] = '\\';
  out[1] = 'u';
  out[2] = kHex[(unit >> 12) & 0xF];
  out[3] = kHex[(unit >> 8) & 0xF];
  out[4] = kHex[(unit >> 4) & 0xF];
  out[5] = kHex[unit & 0xF];
  length_ += 6;
}

void JsonCodec::Serializer::AppendEscapedCodePoint(char32_t codePoint) {
  switch (codePoint) {
    case '"': Put("\\\""); return;
    case '\\': Put("\\\\"); return;
    case '\b': Put("\\b"); return;
    case '\t': Put("\\t"); return;
    case '\n': Put("\\n"); return;
    case '\f': Put("\\f"); return;
    case '\r': Put("\\r"); return;
    default: break;
  }
  if (codePoint >= 32 && codePoint <= 126) {
    Put(static_cast<char>(codePoint));
  } else if (codePoint < 0x10000) {
    AppendEscapedUnit(codePoint);
  } else {
    const char32_t offset = codePoint - 0x10000;
    AppendEscapedUnit(0xD800 + (offset >> 10));
    AppendEscapedUnit(0xDC00 + (offset & 0x3FF));
  }
}

void JsonCodec::Serializer::SerializeString(std::string_view text) {
  Put('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t run = i;
    i = PlainRunEnd<EscapedBits>(text, i, kEscapedBytes);
    Put(text.substr(run, i - run));
    if (i >= text.size()) {
      break;
    }
    char32_t codePoint = 0;
    const std::size_t length = Utf::DecodeCodePoint(text.substr(i), codePoint);
    if (length == 0) {
      codePoint = kReplacementCharacter;  // a byte that is not UTF-8
      i += 1;
    } else {
      i += length;
    }
    AppendEscapedCodePoint(codePoint);
  }
  Put('"');
}

void JsonCodec::Serializer::SerializeCharacter(char32_t character) {
  Put('"');
  AppendEscapedCodePoint(character > 0x10FFFF ? kReplacementCharacter : character);
  Put('"');
}

}  // namespace trackway
