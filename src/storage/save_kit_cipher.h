#pragma once
// The two transforms of encrypted record bodies and the MD5 digest text.
//   Encryption type 0 (`SaveKitCipher`): the identity. Stored images rely on it: their type-0 bodies are
//   plain. Encryption type 1 (`SaveKitXor`): XOR with the password's UTF-16LE bytes, its own inverse.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trackway {

class SaveKitCipher {
 public:
  // Both arguments are accepted for the callers' symmetry and not used.
  SaveKitCipher(const std::string& password, int variant);
  // Returns the same array, unchanged.
  std::vector<uint8_t>& Encrypt(std::vector<uint8_t>& bytes) const { return bytes; }
  std::vector<uint8_t>& Decrypt(std::vector<uint8_t>& bytes) const { return bytes; }

 private:
  std::array<uint8_t, 15> table_;
};

class SaveKitXor {
 public:
  // Transforms the data in place and returns it. An empty password with non-empty data is refused
  // (std::out_of_range) before any byte changes.
  static std::vector<uint8_t>& Apply(std::vector<uint8_t>& data, const std::string& password);
  // The password's UTF-16 units, each as two bytes, low byte first.
  static std::vector<uint8_t> KeyBytes(const std::string& password);
};

class SaveKitMd5 {
 public:
  static std::array<uint8_t, 16> Digest(const std::vector<uint8_t>& bytes);
  static std::array<uint8_t, 16> Digest(const uint8_t* data, size_t size);
  // Upper-case hexadecimal pairs joined by "-", with the removal text then taken out.
  static std::string HashBytes(const std::vector<uint8_t>& bytes);
  // The digest text of the string's UTF-8 bytes.
  static std::string HashString(std::string_view text);
  // The 47-character hyphenated form before the removal step.
  static std::string Hyphenated(const std::array<uint8_t, 16>& digest);
};

class SaveKitMd5Hasher {
 public:
  std::string Hash(std::string_view text) const { return SaveKitMd5::HashString(text); }
};

}  // namespace trackway
