#pragma once
// The errors the save storage raises. Misuse and mismatches are log lines; these are for data it cannot
// read, values it cannot convert, and requests it must refuse.
#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/debug.h"
#include "storage/storage_config.h"

namespace trackway {

// Stored bytes that are not a valid record image: a bad marker or header byte, a count or length that does
// not fit the bytes left, a truncated record.
class SaveKitInvalidDataException : public std::runtime_error {
 public:
  SaveKitInvalidDataException() : std::runtime_error(std::string(storage_config::msg::kInvalidData)) {}
  // With a message that says what in the data is wrong.
  explicit SaveKitInvalidDataException(const std::string& what) : std::runtime_error(what) {}
};

// The data ended inside a value.
class SaveKitEndOfStreamException : public std::runtime_error {
 public:
  SaveKitEndOfStreamException() : std::runtime_error(std::string(storage_config::msg::kEndOfData)) {}
};

// A string length prefix of more than five bytes, a decimal with reserved bits, and similar malformed values.
class SaveKitFormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value given to a serialiser of another type, or a stored value read as another type.
class SaveKitInvalidCastException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value that must be present was absent (a none value of a value type, a missing settings object).
class SaveKitNullReferenceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A load asked for a tag that the image does not hold.
class SaveKitTagNotFoundException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request the storage refuses: writing to the read-only resources, an identifier leaving the save folder,
// a location code that names no location, an index outside a target.
class SaveKitArgumentException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A shipped resource or stored file that is not there.
// Bytes that do not decode as an image (damaged, not an image, or larger than the decoder's limit).
class SaveKitImageException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveKitNotFoundException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace storage_detail {
template <class... A>
std::string Format(std::string_view text, const A&... args) {
  return fmt::vformat(text, fmt::make_format_args(args...));
}
template <class... A>
void LogError(std::string_view text, const A&... args) {
  Debug::LogError(Format(text, args...));
}
// The text with its control characters written as \xNN, so that an error line shows every byte of it.
inline std::string PrintableText(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
      out += fmt::format("\\x{:02X}", u);
    else
      out.push_back(c);
  }
  return out;
}
}  // namespace storage_detail

}  // namespace trackway

namespace trackway {

// A save of a value whose type has no serialiser: nothing is stored and the old record stays.
class SaveKitUnsupportedTypeException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace trackway
