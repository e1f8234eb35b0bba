#pragma once

// JsonReader: reads one JSON text into a JsonValue by the lenient rules of JsonCodec, noting the first part
// that is not plain JSON so that the strict reading can refuse it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/json_value.h"

namespace trackway {

// Reads one text. Characters are UTF-8 bytes; every character that matters to the structure is ASCII.
class JsonReader {
 public:
  // Token codes of the reader.
  enum class Token : int {
    End = 0,  // end of text or an unrecognised word
    ObjectOpen = 1,
    ObjectClose = 2,
    ArrayOpen = 3,
    ArrayClose = 4,
    Colon = 5,
    Comma = 6,
    String = 7,
    Number = 8,
    True = 9,
    False = 10,
    Null = 11,
  };

  explicit JsonReader(std::string_view text) : text_(text) {}

  // The value of the first token. Throws JsonParseError (see json_codec.h).
  JsonValue Parse();
  // The first malformed part met while reading, with its byte offset; empty when the text was well formed.
  const std::string& problem() const { return problem_; }

  // The next byte without consuming it, or -1 at the end of the text.
  int Peek() const;
  // Consumes one byte and returns it, or -1 at the end of the text.
  int Read();
  void SkipWhitespace();
  Token NextToken();
  // The bytes up to, not including, the next word break (whitespace, braces, brackets, ',', ':', '"').
  std::string_view ReadWord();

  JsonValue ParseByToken(Token token);
  // Reads the value the token starts into out, which is null before.
  void ParseInto(Token token, JsonValue& out);
  void ParseObject(JsonValue& out);
  void ParseArray(JsonValue& out);
  // Appends the text of the string at the reading position to out.
  void ParseString(std::string& out);
  JsonValue ParseNumber();

 private:
  void NoteProblem(std::string_view what, std::size_t offset);
  void NoteUnexpected(Token token);
  // Commas between values: tells apart a missing, leading, repeated or trailing ','.
  struct Separation {
    bool afterValue = false;
    bool afterComma = false;
    std::size_t commaOffset = 0;
  };
  void NoteSeparator(Token token, Token close, Separation& separation);
  void NoteNumberForm(std::string_view word, std::size_t start);
  // The double of a real-number word (a null value when it does not parse), noting a form that is not JSON.
  JsonValue ReadReal(std::string_view word, std::size_t start);
  // One object or array being read: counts its level of nesting however its reading ends.
  class NestingScope {
   public:
    explicit NestingScope(JsonReader& parser);
    ~NestingScope();
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

   private:
    JsonReader& parser_;
  };
  // The size of the last container of its kind completed at the current depth: the room a new one gets.
  std::size_t SizeHint(std::vector<std::uint32_t>& hints) const;
  template <typename Elements>
  void KeepSize(std::vector<std::uint32_t>& hints, Elements& elements);
  char32_t ReadHexUnit();
  void ReadUnicodeEscape(std::string& out);
  void ReadRawCharacter(std::string& out);

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t tokenStart_ = 0;  // where the last token began, for messages
  std::size_t depth_ = 0;
  std::string problem_;
  // Per depth, the sizes of the last object and array read there: documents repeat their shapes, so most
  // containers are built in one allocation of the right size.
  std::vector<std::uint32_t> objectSizes_;
  std::vector<std::uint32_t> arraySizes_;
};

}  // namespace trackway
