#pragma once
// Base64 (standard alphabet, '=' padding). Decoding is lenient in two ways the saved data relies on:
// white space is skipped, and padding may stand inside the text, so several encoded blocks written one
// after the other decode to their bytes back to back.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trackway {

class Base64FormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Base64 {
 public:
  static std::string Encode(const std::vector<uint8_t>& bytes);
  static std::string Encode(const uint8_t* data, size_t size);
  // Groups of four characters; a group yields three bytes less one for each '=' among its last two
  // characters. Throws Base64FormatError for a character outside the alphabet, a count of characters that
  // is not a multiple of four, or '=' in the first two places of a group.
  static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace trackway
