#pragma once
// One record header as read.
#include <cstdint>
#include <memory>

#include "storage/save_kit_code.h"
#include "storage/save_kit_settings.h"

namespace trackway {

struct SaveKitRecordHeader {
  // The collection code read; 124 (Single) for a single value.
  uint8_t collectionCode = ToByte(SaveKitCode::Single);
  int32_t keyTypeHash = 0;
  int32_t valueTypeHash = 0;
  // Default settings whose encrypt flag and encryption type the encryption byte set.
  std::shared_ptr<SaveKitSettings> settings;
  // Whether the header held an encryption byte: the record's own statement that its body is encrypted.
  bool encrypted = false;
};

}  // namespace trackway
