#pragma once

// JsonWriter: writes JsonValues as compact JSON text by the writing rules of JsonCodec into one growing text.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "progress/json_value.h"

namespace trackway {

// Writes one value into a growing text.
class JsonWriter {
 public:
  void SerializeValue(const JsonValue& value);
  void SerializeString(std::string_view text);
  std::string_view text() const { return std::string_view(builder_.data(), length_); }
  std::string TakeText();

 private:
  // Room for count more bytes behind the text, where the caller writes them and then counts them in.
  char* Room(std::size_t count) {
    if (builder_.size() - length_ < count) {
      Grow(count);
    }
    return builder_.data() + length_;
  }
  void Grow(std::size_t count);
  void Put(char c) {
    *Room(1) = c;
    ++length_;
  }
  void Put(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    length_ += text.size();
  }
  void PutReal(const char* first, const char* last);
  void SerializeCharacter(char32_t character);
  void SerializeDouble(double value);
  void SerializeFloat(float value);
  void AppendEscapedUnit(char32_t unit);
  void AppendEscapedCodePoint(char32_t codePoint);

  std::string builder_;     // the text, then spare bytes
  std::size_t length_ = 0;  // how much of builder_ is text
};

}  // namespace trackway
