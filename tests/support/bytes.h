#pragma once
// Byte images for tests of binary formats: hexadecimal text in and out, concatenation, little-endian ints,
// and whole files.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace trackway::testing {

using Bytes = std::vector<uint8_t>;

// Bytes from hexadecimal text ("7E 01 61"); spaces and line breaks are ignored.
Bytes Hex(const std::string& text);
// "7E 01 61": upper-case digits, one space between bytes.
std::string ToHex(const Bytes& bytes);
Bytes Concat(std::initializer_list<Bytes> parts);
// The four little-endian bytes of v.
Bytes IntBytes(int32_t v);
// The bytes of a file (empty when it cannot be read), and a file written with the bytes.
Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

}  // namespace trackway::testing
