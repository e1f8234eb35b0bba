/*
 * Turns bytes into Base64 text and back, carrying 24 bits at a time as three bytes or four 6-bit
 * characters. Encoding takes whole triples first and pads what remains with '='. Decoding gathers
 * four characters that are not white space, checks them and emits their bytes before it starts the
 * next group. No state passes between groups, so padding in one does not end the text: "TQ==TQ=="
 * decodes to "MM".
 */
#include "platform/text/base64.h"

#include <array>

namespace trackway {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }

std::string Base64::Encode(const uint8_t* data, size_t size) {
  std::string out;
  // The exact output length, rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8
  // characters.
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  if (size - i == 1) {
    // One byte fills two characters, the second with four zero bits at its end: 'M' (77) splits
    // into 19 and 16, giving "TQ==".
    const uint32_t v = uint32_t{data[i]} << 16;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out += "==";
  } else if (size - i == 2) {
    const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::array<char, 4> group{};
  size_t filled = 0;
  for (char c : text) {
    if (IsSpace(c)) continue;
    // Value gives -1 for '=' as well, so padding is let through here and judged by its place once
    // the group is full.
    if (c != '=' && Value(c) < 0)
      throw Base64FormatError("Base64 text holds a character outside the alphabet");
    group[filled++] = c;
    if (filled < 4) continue;
    filled = 0;
    // The first byte needs 6 bits of the first character and 2 of the second, so neither can be
    // padding.
    if (group[0] == '=' || group[1] == '=')
      throw Base64FormatError("Base64 text has padding in the first half of a group");
    // Padding must be replaced by 0 here, as the -1 from Value would set every bit of v.
    const uint32_t v = (static_cast<uint32_t>(Value(group[0])) << 18) |
                       (static_cast<uint32_t>(Value(group[1])) << 12) |
                       (group[2] == '=' ? 0u : static_cast<uint32_t>(Value(group[2])) << 6) |
                       (group[3] == '=' ? 0u : static_cast<uint32_t>(Value(group[3])));
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (group[2] != '=') out.push_back(static_cast<uint8_t>(v >> 8));
    if (group[3] != '=') out.push_back(static_cast<uint8_t>(v));
    // "xx=y" is not something an encoder writes; the '=' still counts as 0 and only the byte it ends is kept.
  }
  if (filled != 0) throw Base64FormatError("Base64 text length is not a multiple of four");
  return out;
}

}  // namespace trackway
