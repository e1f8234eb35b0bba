#pragma once
// The byte vocabulary of record images.
#include <cstdint>

namespace trackway {

enum class SaveKitCode : uint8_t {
  RecordStart = 126,
  RecordEnd = 123,
  EncryptedXor = 121,
  EncryptedCipher = 127,
  TypeHash = 255,
  Single = 124,  // in memory only: a header without a collection code
  Array = 81,
  Dictionary = 82,
  List = 83,
  HashSet = 84,
  Queue = 85,
  Stack = 86,
};

constexpr uint8_t ToByte(SaveKitCode code) { return static_cast<uint8_t>(code); }

}  // namespace trackway
