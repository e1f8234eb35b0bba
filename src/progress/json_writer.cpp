#include "progress/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <variant>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "platform/text/utf.h"
#include "progress/json_codec.h"
#include "progress/json_scanner.h"

namespace trackway {

namespace {

using json_scan::EscapedBits;
using json_scan::kEscapedBytes;
using json_scan::kReplacementCharacter;
using json_scan::PlainRunEnd;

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

// JsonCodec's writing operation lives beside the writer.
std::string JsonCodec::Serialize(const JsonValue& value) {
  JsonWriter writer;
  writer.SerializeValue(value);
  return writer.TakeText();
}

void JsonWriter::Grow(std::size_t count) {
  builder_.resize(std::max(builder_.size() * 2, length_ + count + 256));
}

std::string JsonWriter::TakeText() {
  builder_.resize(length_);
  length_ = 0;
  return std::move(builder_);
}

void JsonWriter::SerializeValue(const JsonValue& value) {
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

void JsonWriter::PutReal(const char* first, const char* last) {
  char* const out = Room(static_cast<std::size_t>(last - first) + 2);
  length_ += static_cast<std::size_t>(WriteReal(out, first, last) - out);
}

void JsonWriter::SerializeDouble(double value) {
  if (!std::isfinite(value)) {
    Put("null");  // JSON has no NaN or infinity; null keeps the document readable
    return;
  }
  char buffer[kMaxRealText];
  const char* const end = fmt::format_to(buffer, FMT_COMPILE("{}"), value);
  PutReal(buffer, end);
}

void JsonWriter::SerializeFloat(float value) {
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

void JsonWriter::AppendEscapedUnit(char32_t unit) {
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

void JsonWriter::AppendEscapedCodePoint(char32_t codePoint) {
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

void JsonWriter::SerializeString(std::string_view text) {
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

void JsonWriter::SerializeCharacter(char32_t character) {
  Put('"');
  AppendEscapedCodePoint(character > 0x10FFFF ? kReplacementCharacter : character);
  Put('"');
}

}  // namespace trackway
