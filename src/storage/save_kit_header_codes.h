#pragma once
// Three-code descriptions of a record's stored type (collection code, value key byte, key key byte), and a
// readable text of them.
#include <array>
#include <cstdint>
#include <string>

#include "storage/save_kit_type_serializer.h"

namespace trackway {

class SaveKitHeaderCodes {
 public:
  using Codes3 = std::array<uint8_t, 3>;
  static Codes3 Codes(uint8_t collection, uint8_t valueKey, uint8_t keyKey) {
    return {collection, valueKey, keyKey};
  }
  static uint8_t KeyByte(const SaveKitTypeSerializer* serializer) {
    return serializer ? serializer->Key : 124;
  }
  static Codes3 ForValue(const SaveKitTypeSerializer* s) { return {124, KeyByte(s), 124}; }
  static Codes3 ForCollection(const SaveKitTypeSerializer* s, uint8_t code) {
    return {code, KeyByte(s), 124};
  }
  static Codes3 ForDictionary(const SaveKitTypeSerializer* key, const SaveKitTypeSerializer* value,
                              uint8_t code) {
    return {code, KeyByte(value), KeyByte(key)};
  }
  static std::string TypeDescription(uint8_t collection, uint8_t valueKey, uint8_t keyKey);
};

}  // namespace trackway
